/*
 * Drives backup and restore through the controller with a real runner on a temporary folder, while
 * fakes stand in for the questions, file panels, desktop and relaunch and record what reached
 * them. A command that is accepted asks for a folder, runs on the manual loop, publishes its
 * activity and ends in an alert. Tests therefore set the answers first, start the command, then
 * turn the loop until the alerts have come and the activity is empty. The two tests at the end
 * check texts alone.
 */
#include <gtest/gtest.h>

#include "app/store/LibraryBackupController.h"
#include "app/store/StoreFixtures.h"
#include "core/async/ManualLoop.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/retention/LibraryBackupRecovery.h"
#include "support/FinishTask.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"
#include "support/app/FakeAlertQuestions.h"
#include "support/app/FakeAppLifecycle.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FakeLibraryBackupContext.h"
#include "support/app/FakeLibrarySaves.h"
#include "support/platform/FakeDesktop.h"
#include "core/text/ByteCountText.h"

#include <deque>
#include <filesystem>

namespace nolt::test {
namespace {

using Operation = LibraryActivity::Operation;
using Controller = LibraryBackupController;
constexpr double realTimeout = 60;

// The order of the members matters: later ones are built from earlier ones, and destruction runs
// backwards. The subscription comes last so that it ends before the controller it observes and the
// list it fills.
struct ControllerFixture : ::testing::Test {
    TemporaryDirectory folder;
    std::filesystem::path root = folder / "Nolt";
    PosixFileSystem files;
    RefusingTrash trash;
    SystemClock clock;
    NoMirror mirror;
    DiagnosticLog log{{.directory = folder / "logs"}, files, clock, mirror};
    ManualLoop loop;
    // Shared by the runner's store and the controller, so a test can set it to make an operation
    // appear to be running.
    Published<std::optional<Operation>> libraryOperation;
    FakeLibraryBackupContext library;
    // This and the other references are short names for the fakes' own fields, so setting
    // busy.recording changes the library context given to the controller.
    LibraryActivity& busy = library.busy;
    FakeAlertQuestions alertQuestions;
    std::vector<Prompt>& asked = alertQuestions.asked;
    std::deque<std::size_t>& answers = alertQuestions.answers;
    FakeFileQuestions fileQuestions;
    std::vector<FilePanelRequest>& panels = fileQuestions.asked;
    std::optional<std::filesystem::path>& chosen = fileQuestions.chosen;
    test::FakeDesktop desktop{trash};
    std::vector<std::filesystem::path>& revealed = desktop.revealed;
    FakeAppLifecycle app;
    int& relaunches = app.relaunches;
    FakeLibrarySaves saves;
    int& reloads = saves.reloads;
    std::unique_ptr<LibraryBackupRunner> runner;
    std::unique_ptr<Controller> controller;
    std::vector<std::optional<Controller::Activity>> activities;
    Subscription watching;

    void SetUp() override {
        // The library on disk holds one meeting, and the fake context's count is set below to
        // agree with it.
        MeetingFileWriter(root).write(meetingTitled("Only", 1));
        LibraryBackupRunner::Store store{root, libraryOperation, saves};
        // The version given here comes back in the restore question as "made by Nolt 2.0".
        runner = std::make_unique<LibraryBackupRunner>(loop, files, trash, std::move(store),
                                                       std::vector<LibraryWriter*>{}, "2.0", std::nullopt);
        library.meetings = 1;
        controller = std::make_unique<Controller>(loop, files, *runner, root, libraryOperation,
                                                  Controller::Services{.library = library,
                                                                       .desktop = desktop,
                                                                       .app = app,
                                                                       .questions = alertQuestions,
                                                                       .panels = fileQuestions},
                                                  log);
        watching = controller->activity().observe(
            [this](const std::optional<Controller::Activity>& activity) { activities.push_back(activity); });
    }

    // The number is the length the whole list must reach, not how many new prompts to expect. A
    // failed assertion returns from this helper alone, so tests check the size again before they
    // index.
    void waitUntilIdleWith(std::size_t prompts) {
        ASSERT_TRUE(
            loop.runUntil([&] { return asked.size() >= prompts && !controller->activity().get(); }, realTimeout));
        loop.runUntilIdle();
    }
    void backUpTo(const std::filesystem::path& destination) {
        // The panel's answer must be in place before the command starts. The prompts are counted
        // after the start, which relies on the alert coming only once the loop is turned.
        chosen = destination;
        controller->chooseAndBackUp();
        waitUntilIdleWith(asked.size() + 1);
    }
};

TEST_F(ControllerFixture, aBackupRefusedWhileRecordingOpensNoPanel) {
    busy.recording = true;
    controller->chooseAndBackUp();
    waitUntilIdleWith(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Can't back up now");
    EXPECT_EQ(asked[0].message, "Nolt can't back up while a meeting is recording. Stop the recording, then try again.");
    // Busy work is checked before the folder question, so the person does not pick a place for a
    // backup that cannot start.
    EXPECT_TRUE(panels.empty());
}

TEST_F(ControllerFixture, aCommandWhileTheOtherRunsIsRefused) {
    // Set from outside, as if another command were running, so the restore is refused although
    // this controller has started nothing.
    libraryOperation.set(Operation::backup);
    controller->chooseAndRestore();
    waitUntilIdleWith(1);
    EXPECT_EQ(asked.at(0).title, "Can't restore now");
    EXPECT_EQ(asked.at(0).message, "A backup or restore is already running.");
}

TEST_F(ControllerFixture, aFinishedBackupIsReportedAndRecorded) {
    EXPECT_FALSE(controller->status().get().lastBackupAt);
    backUpTo(folder / "Backup");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].kind, FilePanelRequest::Kind::saveFile);
    EXPECT_TRUE(panels[0].suggestedName.starts_with("Nolt Backup "));
    EXPECT_EQ(panels[0].title, "Back Up Library");
    EXPECT_EQ(panels[0].message,
              "Nolt copies every meeting, recording and attachment, plus your settings, into a new "
              "folder. API keys stay in your keyring and are not included.");
    EXPECT_EQ(panels[0].acceptLabel, "Back Up");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Backup complete");
    EXPECT_TRUE(asked[0].message.starts_with("Backed up 1 meeting ("));
    EXPECT_NE(asked[0].message.find(" files) to \u201CBackup\u201D."), std::string::npos) << asked[0].message;
    EXPECT_EQ(asked[0].buttons.at(0).label, "Show in Files");
    EXPECT_EQ(revealed, std::vector<std::filesystem::path>{folder / "Backup"});
    EXPECT_TRUE(controller->status().get().lastBackupAt.has_value());
    // The number of progress steps in between is left open; what counts is that the first activity
    // is the backup and the last is empty.
    ASSERT_GE(activities.size(), 2u);
    EXPECT_EQ(activities.front()->title, "Backing up your library…");
    EXPECT_FALSE(activities.back().has_value());
    EXPECT_TRUE(controller->commandsEnabled());
}

TEST_F(ControllerFixture, cancellingShowsCancellingAndEndsInTheCancelledAlert) {
    // Takes the place of the fixture's observer, which would otherwise record the activities
    // twice. Testing the cancelling flag keeps the callback from cancelling again on the activity
    // that cancel itself publishes. The second call in a row checks that a repeat still leads to a
    // single alert.
    watching = controller->activity().observe([this](const std::optional<Controller::Activity>& activity) {
        activities.push_back(activity);
        if (activity && !activity->cancelling) {
            EXPECT_FALSE(controller->commandsEnabled());
            controller->cancel();
            controller->cancel();
        }
    });
    backUpTo(folder / "Backup");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Backup cancelled");
    EXPECT_EQ(asked[0].message, "Nothing was saved. Your library is unchanged.");
    // The running backup, the cancelling one and the empty value at the end make at least three.
    ASSERT_GE(activities.size(), 3u);
    EXPECT_TRUE(activities[1]->cancelling);
    EXPECT_FALSE(std::filesystem::exists(folder / "Backup"));
}

TEST_F(ControllerFixture, aRestoreIsConfirmedRunAndRestartsWhicheverButton) {
    backUpTo(folder / "Backup");
    // Prompts and revealed folders are cleared so that the counts below belong to the restore. The
    // panels are kept, which is why the restore's panel is the second.
    asked.clear();
    revealed.clear();
    chosen = folder / "Backup";
    answers = {0, 1};  // "Restore", then "Show Previous Library"
    controller->chooseAndRestore();
    waitUntilIdleWith(2);
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1].kind, FilePanelRequest::Kind::chooseFolder);
    EXPECT_EQ(panels[1].title, "Restore from Backup");
    EXPECT_EQ(panels[1].message, "Choose a \u201CNolt Backup\u201D folder.");
    EXPECT_EQ(panels[1].acceptLabel, "Choose Backup");
    EXPECT_TRUE(asked[0].title.starts_with("Restore the backup from ")) << asked[0].title;
    EXPECT_TRUE(asked[0].message.starts_with("It holds 1 meeting (")) << asked[0].message;
    EXPECT_NE(asked[0].message.find("), made by Nolt 2.0.\n\nYour current library (1 meeting) is not deleted"),
              std::string::npos)
        << asked[0].message;
    EXPECT_EQ(asked[1].title, "Restored 1 meeting");
    // The second button shows the previous library, and the relaunch and the reload still happen
    // once each.
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_TRUE(revealed[0].filename().string().starts_with("Nolt (before restore ")) << revealed[0];
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(reloads, 1);
}

// Killed once the restore had ended, before the person read that it had: the next launch says
// the restore completed, and a restore the person was told of is not told again.
TEST_F(ControllerFixture, aRestoreThatEndedBeforeThePersonWasToldIsToldAtTheNextLaunch) {
    backUpTo(folder / "Backup");
    // The runner is called directly, past the controller, so the restore ends without an alert to
    // the person.
    const auto restored =
        finishTask(loop, runner->restoreInBackground(folder / "Backup", busy,
                                                     std::make_shared<LibraryBackupRunner::Cancellation>(),
                                                     [](const LibraryBackupProgress&) {}));
    ASSERT_TRUE(restored) << restored.error().description();
    // Stands for the next launch. The first call uses the notice up, so the same call further down
    // finds none.
    const std::vector<std::string> launch = LibraryBackup::recoverInterruptedWork(files, root).notices();
    ASSERT_EQ(launch.size(), 1u);
    EXPECT_EQ(launch[0],
              "The restore of your library completed just before Nolt stopped, so your library now holds "
              "the backup. " +
                  restored->safetyCopyNote());
    EXPECT_TRUE(LibraryBackup::recoverInterruptedWork(files, root).notices().empty());

    answers = {0, 0};  // "Restore", then "Restart Nolt"
    controller->chooseAndRestore();
    // The confirmation and the result come on top of the one prompt left by the backup.
    waitUntilIdleWith(asked.size() + 2);
    EXPECT_EQ(asked.back().title, "Restored 1 meeting");
    EXPECT_TRUE(LibraryBackup::recoverInterruptedWork(files, root).notices().empty());
}

TEST_F(ControllerFixture, anUnusableFolderIsReportedBeforeAnythingIsAsked) {
    std::filesystem::create_directories(folder / "Holiday photos");
    chosen = folder / "Holiday photos";
    controller->chooseAndRestore();
    waitUntilIdleWith(1);
    ASSERT_EQ(asked.size(), 1u);
    // As the first prompt of the test, this shows that the folder is examined before the person is
    // asked to confirm.
    EXPECT_EQ(asked[0].title, "Can't restore this backup");
    EXPECT_EQ(asked[0].message, "This folder isn't a Nolt library backup (it has no Nolt backup manifest.json).");
}

TEST(LibraryBackupTexts, restoreFailuresSayWhereThePreviousLibraryIs) {
    // For an incomplete rollback the message names the folder and its parent separately, and the
    // whole path is handed back in previousLibrary.
    const auto failure = LibraryBackupTexts::restoreFailure(
        LibraryBackupError::rollbackIncomplete("The disk went away.", "/data/Nolt (before restore 2026-01-02 030405)"));
    EXPECT_EQ(failure.title, "Restore failed partway");
    EXPECT_EQ(failure.previousLibrary, std::filesystem::path("/data/Nolt (before restore 2026-01-02 030405)"));
    EXPECT_EQ(failure.message,
              "The disk went away.\n\nNolt couldn't put all of your previous library back. Nothing was deleted: what's "
              "missing from your library is in \u201CNolt (before restore 2026-01-02 030405)\u201D in /data.\n\nQuit "
              "Nolt, then move the items in that folder back into \u201CNolt\u201D, or restore a backup again.");
    // Choosing a folder that is not a backup leaves no previous library to point to, and the
    // message says that the current one is unchanged.
    const auto plain = LibraryBackupTexts::restoreFailure(LibraryBackupError::of(LibraryBackupError::Kind::notABackup));
    EXPECT_EQ(plain.title, "Restore failed");
    EXPECT_FALSE(plain.previousLibrary);
    EXPECT_TRUE(plain.message.ends_with("\n\nYour current library was not changed."));
}

TEST(LibraryBackupTexts, countsAndProgress) {
    EXPECT_EQ(LibraryBackupTexts::meetings(0), "0 meetings");
    EXPECT_EQ(LibraryBackupTexts::meetings(1), "1 meeting");
    EXPECT_EQ(LibraryBackupTexts::meetings(2), "2 meetings");
    LibraryBackupProgress progress{LibraryBackupProgress::Phase::verifying, 1'000, 2'000, 1, 2};
    EXPECT_EQ(LibraryBackupTexts::detail(progress),
              "Verifying 1 of 2 files · " + ByteCountText::file(1'000) + " of " + ByteCountText::file(2'000));
    // The noun follows the total, not the completed count, so 0 of 1 gives "file".
    progress.totalFiles = 1;
    progress.completedFiles = 0;
    EXPECT_EQ(LibraryBackupTexts::detail(progress),
              "Verifying 0 of 1 file · " + ByteCountText::file(1'000) + " of " + ByteCountText::file(2'000));
    EXPECT_EQ(LibraryBackupTexts::lastBackup(std::nullopt, "en_US"), "Never");
    EXPECT_EQ(LibraryBackupTexts::backupSuggestion(3),
              "You have 3 meetings and no backup yet. A backup copies them to a folder or drive you choose.");
    // No version is set in the manifest, so the sentence ends right after the name. The 2 in the
    // text is the current library's count, not the manifest's 1.
    LibraryBackupManifest manifest;
    manifest.meetingCount = 1;
    EXPECT_NE(LibraryBackupTexts::confirmRestore(manifest, 2, "/data/Nolt", "en_US")
                  .message.find("made by Nolt.\n\nYour current library (2 meetings)"),
              std::string::npos);
}

}  // namespace
}  // namespace nolt::test
