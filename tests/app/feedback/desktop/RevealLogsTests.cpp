// "Show Diagnostic Logs" against a python3-dbusmock FileManager1 on a private session bus
// (tests/support/services/dbusmock-session.sh): the log is written out first, then its newest
// file is shown selected, and without any log file the logs folder is.
#include <QGuiApplication>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include "app/feedback/DiagnosticsCenter.h"
#include "core/base/SystemClock.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "platform/desktop/qt/LinuxDesktop.h"
#include "support/TestSupport.h"
#include "support/qt/DBusMockCalls.h"

using namespace nolt;

namespace {

class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

test::DBusMock fileManager() {
    return test::DBusMock(QStringLiteral("org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1"));
}

// The paths of the last ShowItems call.
QStringList shownPaths() {
    const QList<QVariantList> calls = fileManager().calls(QStringLiteral("ShowItems"));
    QStringList paths;
    if (calls.isEmpty()) return paths;
    for (const QString& item : calls.back().value(0).toStringList()) paths.push_back(QUrl(item).toLocalFile());
    return paths;
}

// A diagnostics center over a log in a scratch folder ("logs"), and the desktop on the bus.
struct Logs {
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    SystemClock clock;
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    FreedesktopTrash trash{files, folder / "Trash", ::getuid()};
    LinuxDesktop desktop{trash};
    DiagnosticsCenter center{files, clock, log, folder / "logs"};
};

}  // namespace

class RevealLogsTests : public QObject {
    Q_OBJECT

private slots:
    void theFlushedNewestLogFileIsShownSelected() {
        Logs scratch;
        const std::filesystem::path logs = scratch.folder / "logs";
        scratch.center.launch("1.2.0", "7", {});
        scratch.log.log(DiagnosticCategory::app, "help.logsShown");

        const qsizetype before = fileManager().calls(QStringLiteral("ShowItems")).size();
        scratch.center.revealLogs(scratch.desktop);
        QTRY_COMPARE(fileManager().calls(QStringLiteral("ShowItems")).size(), before + 1);
        QCOMPARE(shownPaths(), QStringList{QString::fromStdString((logs / "nolt.log").string())});
        // What was logged before the click is in the file the person opens.
        QVERIFY(test::readFile(logs / "nolt.log").find("\"event\":\"help.logsShown\"") != std::string::npos);
    }

    void withoutALogFileTheFolderIsShown() {
        // Never launched: the log has no folder and no file.
        Logs scratch;
        const qsizetype before = fileManager().calls(QStringLiteral("ShowItems")).size();
        scratch.center.revealLogs(scratch.desktop);
        QTRY_COMPARE(fileManager().calls(QStringLiteral("ShowItems")).size(), before + 1);
        QCOMPARE(shownPaths(), QStringList{QString::fromStdString((scratch.folder / "logs").string())});
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    RevealLogsTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "RevealLogsTests.moc"
