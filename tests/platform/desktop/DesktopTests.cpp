// The desktop layer offscreen, on a private session bus: "fileManager" runs with a dbusmock
// FileManager1 (tests/support/services/dbusmock/file_manager.py), "bare" with nothing serving
// it. Links and folders that Qt would hand to xdg-open go to this test's own URL handlers; the
// Trash is the freedesktop one in a temporary folder.
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>

#include <unistd.h>

#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "platform/desktop/qt/LinuxDesktop.h"
#include "support/TestSupport.h"
#include "support/qt/DBusMockCalls.h"
#include "support/qt/NamedSuiteMain.h"

using namespace nolt;

namespace {

// What QDesktopServices was asked to open, by scheme.
class OpenedURLs : public QObject {
    Q_OBJECT

public:
    OpenedURLs() {
        for (const char* scheme : {"https", "mailto", "file"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~OpenedURLs() override {
        for (const char* scheme : {"https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// A scratch folder with a home Trash of its own.
struct Scratch {
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    FreedesktopTrash trash{files, folder / "data" / "Trash", ::getuid()};
};

test::DBusMock fileManager() {
    return test::DBusMock(QStringLiteral("org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1"));
}

}  // namespace

class DesktopWithFileManager : public QObject {
    Q_OBJECT

private slots:
    void revealShowsTheFileSelected() {
        Scratch scratch;
        const std::filesystem::path file = scratch.folder / "Design review" / "Réunion #1.m4a";
        LinuxDesktop desktop(scratch.trash);
        desktop.reveal(file);
        QTRY_COMPARE(fileManager().calls(QStringLiteral("ShowItems")).size(), 1);
        const QVariantList call = fileManager().calls(QStringLiteral("ShowItems")).front();
        const QStringList items = call.value(0).toStringList();
        QCOMPARE(items.size(), 1);
        QVERIFY(items[0].endsWith(QStringLiteral("/Design%20review/R%C3%A9union%20%231.m4a")));
        QCOMPARE(QUrl(items[0]).toLocalFile(), QString::fromStdString(file.string()));
        QCOMPARE(call.value(1).toString(), QString());
    }

    void revealShowsEveryItemSelectedInOneCall() {
        Scratch scratch;
        const std::vector<std::filesystem::path> notes{
            scratch.folder / "Vault" / "a.md", scratch.folder / "Vault" / "b.md", scratch.folder / "Other" / "c.md"};
        LinuxDesktop desktop(scratch.trash);
        const qsizetype before = fileManager().calls(QStringLiteral("ShowItems")).size();
        desktop.revealItems({});
        desktop.revealItems(notes);
        QTRY_COMPARE(fileManager().calls(QStringLiteral("ShowItems")).size(), before + 1);
        const QStringList items = fileManager().calls(QStringLiteral("ShowItems")).back().value(0).toStringList();
        QCOMPARE(items.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(QUrl(items[i]).toLocalFile(), QString::fromStdString(notes[i].string()));
    }

    void linksGoToTheDesktop_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("handed");
        QTest::newRow("web") << "https://meet.example.com/abc-defg-hij?pwd=1" << true;
        QTest::newRow("mail") << "mailto:sam@example.com?subject=Notes" << true;
        QTest::newRow("no scheme") << "meet.example.com/abc" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linksGoToTheDesktop() {
        QFETCH(QString, link);
        QFETCH(bool, handed);
        OpenedURLs opened;
        Scratch scratch;
        LinuxDesktop desktop(scratch.trash);
        QCOMPARE(desktop.open(link.toStdString()), handed);
        QCOMPARE(opened.urls.size(), handed ? 1 : 0);
        if (handed) QCOMPARE(opened.urls.front(), QUrl(link));
    }

    void trashMovesTheItemToTheTrash() {
        Scratch scratch;
        LinuxDesktop desktop(scratch.trash);
        const std::filesystem::path meeting = scratch.folder / "library" / "Design review";
        std::filesystem::create_directories(meeting);
        test::writeFile(meeting / "audio.m4a", "audio");
        const auto trashed = desktop.trash(meeting);
        QVERIFY(trashed.has_value());
        QCOMPARE(*trashed, scratch.folder / "data" / "Trash" / "files" / "Design review");
        QVERIFY(!std::filesystem::exists(meeting));
        QCOMPARE(test::readFile(*trashed / "audio.m4a"), std::string("audio"));
        QVERIFY(std::filesystem::exists(scratch.folder / "data" / "Trash" / "info" / "Design review.trashinfo"));

        // Nothing there: an error, and nothing is made in the Trash.
        const auto missing = desktop.trash(meeting);
        QVERIFY(!missing);
        QVERIFY(!std::filesystem::exists(scratch.folder / "data" / "Trash" / "files" / "Design review.2"));
    }

    void copyTextFillsTheClipboard() {
        Scratch scratch;
        LinuxDesktop desktop(scratch.trash);
        const std::string text = "Decisions:\n• Ship on Friday — Ana “owns” it";
        desktop.copyText(text);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(text));
    }
};

class DesktopWithoutFileManager : public QObject {
    Q_OBJECT

private slots:
    void privateLinksFallBackToTheDesktopWithoutAPortal() {
        Scratch scratch;
        OpenedURLs opened;
        LinuxDesktop desktop(scratch.trash);
        desktop.openPrivately("https://accounts.example.com/auth?state=s1");
        QTRY_COMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls.front(), QUrl(QStringLiteral("https://accounts.example.com/auth?state=s1")));
    }

    void revealOpensTheFolder_data() {
        QTest::addColumn<bool>("busExists");
        QTest::newRow("no file manager") << true;
        QTest::newRow("no session bus") << false;
    }
    void revealOpensTheFolder() {
        QFETCH(bool, busExists);
        Scratch scratch;
        OpenedURLs opened;
        LinuxDesktop desktop(scratch.trash,
                             busExists ? QDBusConnection::sessionBus()
                                       : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                       QStringLiteral("missing")));
        desktop.reveal(scratch.folder / "Design review" / "audio.m4a");
        QTRY_COMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls.front(),
                 QUrl::fromLocalFile(QString::fromStdString((scratch.folder / "Design review").string())));
    }
};

// A desktop portal on the bus (dbusmock/file_chooser_portal.py): a sign-in link goes to its
// OpenURI, never to a command line.
class DesktopWithPortal : public QObject {
    Q_OBJECT

private slots:
    void privateLinksGoToThePortal() {
        Scratch scratch;
        OpenedURLs opened;
        LinuxDesktop desktop(scratch.trash);
        const QString link = QStringLiteral("https://accounts.example.com/auth?state=s1&code_challenge=c");
        desktop.openPrivately(link.toStdString());
        const test::DBusMock portal(QStringLiteral("org.freedesktop.portal.Desktop"),
                                    QStringLiteral("/org/freedesktop/portal/desktop"));
        QTRY_COMPARE(portal.calls(QStringLiteral("OpenURI")).size(), 1);
        QCOMPARE(portal.calls(QStringLiteral("OpenURI")).front().value(1).toString(), link);
        QTest::qWait(200);
        QVERIFY(opened.urls.isEmpty());
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return test::runNamedSuite(argc, argv,
                               {{"fileManager", test::make<DesktopWithFileManager>},
                                {"bare", test::make<DesktopWithoutFileManager>},
                                {"portal", test::make<DesktopWithPortal>}});
}

#include "DesktopTests.moc"
