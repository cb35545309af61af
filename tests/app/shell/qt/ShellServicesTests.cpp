// The menu bar's commands as the app's shell services make them over the library window: each
// one whose action the window has is offered and does what the window's own control does.
#include <QTest>

#include <optional>

#include "app/base/qt/AppRoot.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/pipeline/AppModel.h"
#include "app/shell/qt/CommandFacade.h"
#include "app/shell/qt/CommandsFacade.h"
#include "app/store/MeetingStore.h"
#include "support/app/qt/TestApp.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;
using test::TestApp;

class ShellServicesTests : public QObject {
    Q_OBJECT

    // The commands of the app's shell services, as the menu bar has them.
    static CommandsFacade& commands() { return *AppRoot::create(nullptr, nullptr)->commands(); }

private slots:
    void theWindowsCommandsAreOfferedAndOpenWhatTheWindowsControlsOpen() {
        TestApp app;
        MainWindowState& window = app.window();
        struct Row {
            const char* command;
            Published<bool>& shown;
        };
        const std::vector<Row> rows{
            {"importGranolaCSV", window.showingGranolaImport},
            {"recordingRecovery", window.showingRecordingRecovery},
            {"askYourMeetings", window.showingLibraryAsk},
            {"projectHistory", window.showingProjectHistory},
            {"reviewedFollowUps", window.showingReviewedFollowUps},
        };
        for (const Row& row : rows) {
            CommandFacade* command = commands().command(QString::fromLatin1(row.command));
            QVERIFY2(command && command->available() && command->enabled(), row.command);
            command->trigger();
            QVERIFY2(row.shown.get(), row.command);
        }
        QVERIFY(commands().command(QStringLiteral("importRecordings"))->available());
        QVERIFY(commands().command(QStringLiteral("reviewSelectedMeeting"))->available());
    }

    void openDemoMeetingOpensTheDemoOrSaysWhyNot() {
        TestApp app;
        CommandFacade* demo = commands().command(QStringLiteral("openDemoMeeting"));
        QVERIFY(demo && demo->available() && demo->enabled());
        QCOMPARE(demo->title(), QStringLiteral("Open Demo Meeting"));
        // Without its recording the demo cannot be made: the window's alert says why.
        app.loseDemoAudio(true);
        demo->trigger();
        QCOMPARE(app.model().alert.get(),
                 std::optional<std::string>(
                     "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo."));
        app.model().alert.set(std::nullopt);

        app.loseDemoAudio(false);
        demo->trigger();
        const std::optional<UUID> opened = app.library().onboarding.demoMeetingID();
        QVERIFY(opened);
        QCOMPARE(app.store().selectedID().get(), opened);
        QCOMPARE(app.model().alert.get(), std::nullopt);
    }
};

NOLT_QT_TEST(ShellServicesTests)
#include "ShellServicesTests.moc"
