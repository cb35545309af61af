// The portal file chooser on a private session bus: "portal" runs with a dbusmock desktop
// portal (tests/support/services/dbusmock/file_chooser_portal.py) set to answer with chosen
// files, a cancel, an error or not at all; "noChooser" with a portal that lacks the FileChooser
// interface; "bare" with no portal at all, where the app shows its own panel instead.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTest>
#include <QUrl>

#include <optional>

#include "core/async/TaskScope.h"
#include "platform/desktop/qt/PortalFileChooser.h"
#include "support/FinishTask.h"
#include "support/qt/DBusMockCalls.h"
#include "support/qt/FinishQtTask.h"
#include "support/qt/NamedSuiteMain.h"

using namespace nolt;
using nolt::test::finishQtTask;

namespace {

using Chosen = std::expected<std::vector<std::filesystem::path>, FileChooserError>;
using Paths = std::vector<std::filesystem::path>;

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

test::DBusMock portal() { return test::DBusMock(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath); }

// What the portal answers next: a response code, its uris, and whether the request gets a path
// other than the predicted one.
void answerWith(uint response, const QStringList& uris = {}, bool legacyHandle = false) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath,
                                       QStringLiteral("org.freedesktop.portal.Mock"), QStringLiteral("SetAnswer"));
    message << response << uris << legacyHandle;
    QVERIFY(QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage);
}

// Which of the request's filters the portal's answers name as chosen; -1 none.
void chosenFilterIs(int index) {
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath,
                                                          QStringLiteral("org.freedesktop.portal.Mock"),
                                                          QStringLiteral("SetCurrentFilter"));
    message << index;
    QVERIFY(QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage);
}

// The (title, options) of the last call of `method`.
std::pair<QString, QVariantMap> lastCall(const QString& method) {
    const QList<QVariantList> calls = portal().calls(method);
    if (calls.isEmpty()) return {};
    const QVariantList& call = calls.back();
    QVariantMap options;
    call.value(2).value<QDBusArgument>() >> options;
    return {call.value(1).toString(), options};
}

// The name filters of a call's options as (name, [patterns]).
QList<std::pair<QString, QStringList>> filtersOf(const QVariantMap& options) {
    QList<std::pair<QString, QStringList>> result;
    const QDBusArgument filters = options.value(QStringLiteral("filters")).value<QDBusArgument>();
    filters.beginArray();
    while (!filters.atEnd()) {
        std::pair<QString, QStringList> filter;
        filters.beginStructure();
        filters >> filter.first;
        filters.beginArray();
        while (!filters.atEnd()) {
            uint kind = 0;
            QString pattern;
            filters.beginStructure();
            filters >> kind >> pattern;
            filters.endStructure();
            if (kind == 0) filter.second.push_back(pattern);
        }
        filters.endArray();
        filters.endStructure();
        result.push_back(filter);
    }
    filters.endArray();
    return result;
}

}  // namespace

class FileChooserOverThePortal : public QObject {
    Q_OBJECT

private slots:
    void openGivesTheChosenFilesInOrder() {
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(0, {QStringLiteral("file:///home/someone/Notes/b%20%C3%A9.pdf"), QStringLiteral("file:///tmp/a.txt"),
                       QStringLiteral("https://example.com/not-local")});
        const Chosen chosen = finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::openFiles,
                                                                 .title = "Attach Files",
                                                                 .directory = "/home/someone/Notes",
                                                                 .nameFilters = {"Documents (*.pdf *.txt)", "*.md"}}));
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, (Paths{"/home/someone/Notes/b é.pdf", "/tmp/a.txt"}));

        const auto [title, options] = lastCall(QStringLiteral("OpenFile"));
        QCOMPARE(title, QStringLiteral("Attach Files"));
        QCOMPARE(options.value(QStringLiteral("multiple")).toBool(), true);
        QCOMPARE(options.value(QStringLiteral("directory")).toBool(), false);
        QCOMPARE(options.value(QStringLiteral("current_folder")).toByteArray(),
                 QByteArray("/home/someone/Notes\0", 20));
        QVERIFY(!options.value(QStringLiteral("handle_token")).toString().isEmpty());
        const QList<std::pair<QString, QStringList>> expected{
            {QStringLiteral("Documents"), {QStringLiteral("*.pdf"), QStringLiteral("*.txt")}},
            {QStringLiteral("*.md"), {QStringLiteral("*.md")}}};
        QCOMPARE(filtersOf(options), expected);
    }

    void folderAndSaveAskTheirOwnWay() {
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(0, {QStringLiteral("file:///home/someone/Exports")});
        const Chosen folder = finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::chooseFolder,
                                                                 .title = "Choose a Folder for Exports"}));
        QCOMPARE(folder, Chosen(Paths{"/home/someone/Exports"}));
        const QVariantMap folderOptions = lastCall(QStringLiteral("OpenFile")).second;
        QCOMPARE(folderOptions.value(QStringLiteral("directory")).toBool(), true);
        QCOMPARE(folderOptions.value(QStringLiteral("multiple")).toBool(), false);
        QVERIFY(!folderOptions.contains(QStringLiteral("current_folder")));

        answerWith(0, {QStringLiteral("file:///tmp/Weekly%20sync.md")});
        const Chosen saved = finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::saveFile,
                                                                .title = "Export Notes",
                                                                .directory = "/tmp",
                                                                .suggestedName = "Weekly sync.md"}));
        QCOMPARE(saved, Chosen(Paths{"/tmp/Weekly sync.md"}));
        const auto [title, options] = lastCall(QStringLiteral("SaveFile"));
        QCOMPARE(title, QStringLiteral("Export Notes"));
        QCOMPARE(options.value(QStringLiteral("current_name")).toString(), QStringLiteral("Weekly sync.md"));
        QCOMPARE(options.value(QStringLiteral("current_folder")).toByteArray(), QByteArray("/tmp\0", 5));
    }

    // A name typed without an extension takes the one of the filter left chosen, the first when
    // the answer names none; a name with one of the filter's extensions, and an opened file, stay.
    void aSavedNameTakesTheChosenFiltersExtension_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<QString>("saved");
        QTest::newRow("first filter, none named") << -1 << "file:///tmp/Budget"
                                                  << "/tmp/Budget.pdf";
        QTest::newRow("second filter chosen") << 1 << "file:///tmp/Budget"
                                              << "/tmp/Budget.docx";
        QTest::newRow("extension typed") << 1 << "file:///tmp/Budget.DOCX"
                                         << "/tmp/Budget.DOCX";
        QTest::newRow("other extension") << 0 << "file:///tmp/Budget.v2"
                                         << "/tmp/Budget.v2.pdf";
    }
    void aSavedNameTakesTheChosenFiltersExtension() {
        QFETCH(int, filter);
        QFETCH(QString, answered);
        QFETCH(QString, saved);
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(0, {answered});
        chosenFilterIs(filter);
        const Chosen chosen =
            finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::saveFile,
                                               .title = "Export",
                                               .suggestedName = "Budget.pdf",
                                               .nameFilters = {"PDF document (*.pdf)", "Word document (*.docx)"}}));
        chosenFilterIs(-1);
        QCOMPARE(chosen, Chosen(Paths{saved.toStdString()}));

        answerWith(0, {answered});
        const Chosen opened = finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::openFile,
                                                                 .nameFilters = {"PDF document (*.pdf)"}}));
        QCOMPARE(opened, Chosen(Paths{QUrl(answered).toLocalFile().toStdString()}));
    }

    // The portal's chooser opens files or chooses a folder, not both: a panel for files and
    // folders is the app's own, and the portal is not asked.
    void filesAndFoldersTogetherAreLeftToTheAppsOwnPanel() {
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(0, {QStringLiteral("file:///tmp/a.txt")});
        const qsizetype before = portal().calls(QStringLiteral("OpenFile")).size();
        const Chosen chosen =
            finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::openItems, .title = "Import"}));
        QVERIFY(!chosen.has_value());
        QCOMPARE(chosen.error().kind, FileChooserError::Kind::unavailable);
        QCOMPARE(portal().calls(QStringLiteral("OpenFile")).size(), before);
    }

    void anOlderPortalsOwnRequestPathIsFollowed() {
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(0, {QStringLiteral("file:///tmp/a.txt")}, true);
        QCOMPARE(finishQtTask(loop, chooser.choose({.title = "Open"})), Chosen(Paths{"/tmp/a.txt"}));
    }

    void cancelGivesNothingAndErrorsSaySo_data() {
        QTest::addColumn<uint>("response");
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<bool>("failed");
        QTest::newRow("cancelled") << 1u << QStringList() << false;
        QTest::newRow("portal error") << 2u << QStringList() << true;
        QTest::newRow("no local file") << 0u << QStringList{QStringLiteral("https://example.com/a.txt")} << true;
    }
    void cancelGivesNothingAndErrorsSaySo() {
        QFETCH(uint, response);
        QFETCH(QStringList, uris);
        QFETCH(bool, failed);
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(response, uris);
        const Chosen chosen = finishQtTask(loop, chooser.choose({.title = "Open"}));
        if (!failed) {
            QCOMPARE(chosen, Chosen(Paths{}));
            return;
        }
        QVERIFY(!chosen.has_value());
        QCOMPARE(chosen.error().kind, FileChooserError::Kind::failed);
        QVERIFY(!chosen.error().message().empty());
    }

    void aStopClosesTheRequestAndGivesNothing() {
        ManualLoop loop;
        PortalFileChooser chooser;
        answerWith(9);  // the portal keeps the request open
        std::optional<Chosen> chosen;
        TaskScope asking(loop);
        asking.spawn(test::storeResult(chooser.choose({.title = "Open"}), chosen));
        QVERIFY(test::pumpUntil(loop, [] { return !portal().calls(QStringLiteral("OpenFile")).isEmpty(); }));
        // The request is out; nothing answers it.
        test::pumpUntil(
            loop, [] { return false; }, 0.2);
        QVERIFY(!chosen.has_value());

        asking.stopAll();
        QVERIFY(test::pumpUntil(loop, [&] { return chosen.has_value(); }));
        QCOMPARE(*chosen, Chosen(Paths{}));
        const QString token =
            lastCall(QStringLiteral("OpenFile")).second.value(QStringLiteral("handle_token")).toString();
        QString sender = QDBusConnection::sessionBus().baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const test::DBusMock request(QStringLiteral("org.freedesktop.portal.Desktop"),
                                     portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);
        QTRY_COMPARE(request.calls(QStringLiteral("Close")).size(), 1);
    }
};

// Without the FileChooser interface, or with nothing on the bus: "unavailable", so the app
// shows its own panel.
class FileChooserWithoutAPortal : public QObject {
    Q_OBJECT

private slots:
    void theChooserIsUnavailable_data() {
        QTest::addColumn<bool>("busExists");
        QTest::newRow("session bus") << true;
        QTest::newRow("no session bus") << false;
    }
    void theChooserIsUnavailable() {
        QFETCH(bool, busExists);
        ManualLoop loop;
        PortalFileChooser chooser(busExists
                                      ? QDBusConnection::sessionBus()
                                      : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                      QStringLiteral("missing")));
        const Chosen chosen = finishQtTask(loop, chooser.choose({.kind = FileChooserRequest::Kind::saveFile}));
        QVERIFY(!chosen.has_value());
        QCOMPARE(chosen.error().kind, FileChooserError::Kind::unavailable);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return test::runNamedSuite(argc, argv,
                               {{"portal", test::make<FileChooserOverThePortal>},
                                {"noChooser", test::make<FileChooserWithoutAPortal>},
                                {"bare", test::make<FileChooserWithoutAPortal>}});
}

#include "FileChooserTests.moc"
