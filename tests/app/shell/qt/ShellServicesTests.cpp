// The menu bar's commands as the app's shell services make them over the library window: each
// one whose action the window has is offered and does what the window's own control does.
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "app/base/qt/AppRoot.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/pipeline/AppModel.h"
#include "app/shell/qt/CommandFacade.h"
#include "app/shell/qt/CommandsFacade.h"
#include "app/shell/qt/ShellFacade.h"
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

    // The app shows its item in the desktop's tray; each row does what it says and brings the
    // window forward.
    void theTraysRowsRunTheirActions() {
        TestApp app;
        test::FakeTray* tray = app.layers.tray;
        QVERIFY(tray && tray->available());
        QCOMPARE(tray->toolTip, QStringLiteral("Nolt"));
        QVERIFY(!tray->needsAttention);
        QCOMPARE(tray->icon.size(), QSize(64, 64));
        for (const char* label : {"New meeting", "Recording setup", "Open Nolt"}) {
            QVERIFY2(tray->labels().contains(QString::fromLatin1(label)), qPrintable(tray->labels().join(u'|')));
        }
        QSignalSpy raised(AppRoot::create(nullptr, nullptr)->shell(), &ShellFacade::activationRequested);
        QVERIFY(tray->choose(QStringLiteral("Open Nolt")));
        QCOMPARE(raised.count(), 1);
        QVERIFY(tray->choose(QStringLiteral("Recording setup")));
        QVERIFY(app.model().showingRecordingSetup.get());
        QCOMPARE(raised.count(), 2);
        const std::size_t before = app.store().meetings().get().size();
        QVERIFY(tray->choose(QStringLiteral("New meeting")));
        QCOMPARE(app.store().meetings().get().size(), before + 1);
        QCOMPARE(raised.count(), 3);
        // A click on the item itself opens the app.
        emit tray->activated();
        QCOMPARE(raised.count(), 4);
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
