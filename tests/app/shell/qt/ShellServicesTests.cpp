// The menu bar's commands as the app's shell services make them over the library window: each
// one whose action the window has is offered and does what the window's own control does.
#include <QTest>

#include <unistd.h>

#include <optional>

#include "app/library/qt/LibraryWindow.h"
#include "app/shell/qt/CommandFacade.h"
#include "app/shell/qt/CommandsFacade.h"
#include "app/shell/qt/ShellServices.h"
#include "core/files/FreedesktopTrash.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/app/qt/TestApp.h"
#include "support/platform/FakeDesktop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;
using test::TestApp;

class ShellServicesTests : public QObject {
    Q_OBJECT

    // The shell's services over the test app's library window and its fakes.
    std::unique_ptr<ShellServices> make(TestApp& app, FreedesktopTrash& trash, int& activations) {
        desktop_.emplace(trash);
        return std::make_unique<ShellServices>(ShellServices::Needs{
            .loop = app.loop,
            .defaults = app.defaults,
            .transport = *app.usageTransport,
            .files = app.files,
            .trash = trash,
            .desktop = *desktop_,
            .prompts = app.prompts,
            .shell = app.model,
            .model = app.parts.model.get(),
            .store = app.parts.store.get(),
            .library = app.libraryWindow.get(),
            .activate = [&activations] { ++activations; },
            .quit = [] {},
        });
    }

private slots:
    void theWindowsCommandsAreOfferedAndOpenWhatTheWindowsControlsOpen() {
        TestApp app;
        FreedesktopTrash trash(app.files, app.scratch / "Trash", ::getuid());
        int activations = 0;
        const std::unique_ptr<ShellServices> shell = make(app, trash, activations);
        CommandsFacade& commands = *shell->commands();
        struct Row {
            const char* command;
            Published<bool>& shown;
        };
        const std::vector<Row> rows{
            {"importGranolaCSV", app.window.showingGranolaImport},
            {"recordingRecovery", app.window.showingRecordingRecovery},
            {"askYourMeetings", app.window.showingLibraryAsk},
            {"projectHistory", app.window.showingProjectHistory},
            {"reviewedFollowUps", app.window.showingReviewedFollowUps},
        };
        for (const Row& row : rows) {
            CommandFacade* command = commands.command(QString::fromLatin1(row.command));
            QVERIFY2(command && command->available() && command->enabled(), row.command);
            command->trigger();
            QVERIFY2(row.shown.get(), row.command);
        }
        QVERIFY(commands.command(QStringLiteral("importRecordings"))->available());
        QVERIFY(commands.command(QStringLiteral("reviewSelectedMeeting"))->available());
    }

    void openDemoMeetingOpensTheDemoOrSaysWhyNot() {
        TestApp app;
        FreedesktopTrash trash(app.files, app.scratch / "Trash", ::getuid());
        int activations = 0;
        const std::unique_ptr<ShellServices> shell = make(app, trash, activations);
        CommandFacade* demo = shell->commands()->command(QStringLiteral("openDemoMeeting"));
        QVERIFY(demo && demo->available() && demo->enabled());
        QCOMPARE(demo->title(), QStringLiteral("Open Demo Meeting"));
        // Without its recording the demo cannot be made: the window's alert says why.
        app.demoAudioLost = true;
        demo->trigger();
        QCOMPARE(app.parts.model->alert.get(),
                 std::optional<std::string>(
                     "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo."));
        app.parts.model->alert.set(std::nullopt);

        app.demoAudioLost = false;
        demo->trigger();
        const std::optional<UUID> opened = app.libraryWindow->onboarding.demoMeetingID();
        QVERIFY(opened);
        QCOMPARE(app.parts.store->selectedID().get(), opened);
        QCOMPARE(app.parts.model->alert.get(), std::nullopt);
    }

private:
    std::optional<test::FakeDesktop> desktop_;
};

NOLT_QT_TEST(ShellServicesTests)
#include "ShellServicesTests.moc"
