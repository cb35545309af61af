/*
 * Runs the library's backup and restore on a real temporary folder with a hand-driven loop, and
 * checks the callbacks made, the published busy state and the files left behind. The fixture plays
 * both the store's saves and the one other writer, so their calls land in a single log, and some
 * entries also tell which operation was in force at that moment. SetUp writes a small library and
 * builds the runner, finish() drives a task to its result, and the tests then compare the log. The
 * throttle test at the end uses none of this.
 */
#include <gtest/gtest.h>

#include "app/store/BackupProgressThrottle.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/StoreFixtures.h"
#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "core/retention/LibraryBackupStatus.h"
#include "support/AsyncTesting.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace nolt::test {
namespace {

using Operation = LibraryActivity::Operation;
constexpr double runnerTimeout = 60;

// `stopping` is set before the wait, so finish() knows that a pending timer belongs to a stop. The
// note is pushed only after the wait, so its place in the log shows whether the runner awaited the
// stop or merely began it.
Task<void> sleepThenNote(MainLoop& loop, std::vector<std::string>& events, std::string note, bool& stopping) {
    (void)loop;
    stopping = true;
    co_await sleepFor(1.0);
    events.push_back(std::move(note));
}

// The store's saves and one other writer of the library (a ledger), each noting what it was
// asked and when.
struct RunnerFixture : ::testing::Test, LibrarySaves, LibraryWriter {
    // The operation is read during the call, so "flush while busy" proves that it was published
    // before the saves were flushed.
    void flushPendingSaves() override {
        events.push_back(libraryOperation.get() ? "flush while busy" : "flush while free");
    }
    void reload() override {
        events.push_back(libraryOperation.get() == Operation::restore ? "reload while restoring" : "reload");
    }
    Task<void> stop() override { return sleepThenNote(loop, events, "ledger stopped", writerStopping); }
    void resume() override { events.push_back("ledger resumed"); }

    TemporaryDirectory folder;
    // The library is a subfolder, so the tests can put backups beside it rather than inside it.
    std::filesystem::path root = folder / "Nolt";
    PosixFileSystem files;
    RefusingTrash trash;
    ManualLoop loop;
    Published<std::optional<Operation>> libraryOperation;
    std::vector<std::string> events;
    bool writerStopping = false;
    std::unique_ptr<LibraryBackupRunner> runner;
    // Declared last and so destroyed first, while the runner, the log and the loop still exist for
    // its tasks.
    TaskScope scope{loop};

    void SetUp() override {
        MeetingFileWriter(root).write(meetingTitled("Kept", 1));
        writeFile(root / "settings.json", "{}");
        // The fixture is passed twice, as the store's saves and as the only entry in the list of
        // writers.
        runner = std::make_unique<LibraryBackupRunner>(loop, files, trash,
                                                       LibraryBackupRunner::Store{root, libraryOperation, *this},
                                                       std::vector<LibraryWriter*>{this}, "1.2", "7");
    }

    template <class T>
    T finish(Task<T> task) {
        std::optional<T> result;
        scope.spawn(storeResult(std::move(task), result));
        // Virtual time moves only for the writers' stops; the copying runs on a real thread.
        EXPECT_TRUE(loop.runUntil(
            [&] {
                // One step of 1.0 matches the sleep in stop(), so a single advance ends it. A
                // restore would otherwise wait until the timeout, since the loop's clock moves
                // only when told to.
                if (writerStopping && loop.pendingTimers() > 0) loop.advance(1.0);
                return result.has_value();
            },
            runnerTimeout));
        return std::move(*result);
    }

    // A failed backup marks the test as failed but still returns an empty manifest, so the caller
    // carries on.
    LibraryBackupManifest backUp(const std::filesystem::path& destination) {
        auto made =
            finish(runner->backUpInBackground(destination, {}, std::make_shared<LibraryBackupRunner::Cancellation>(),
                                              [](const LibraryBackupProgress&) {}));
        EXPECT_TRUE(made.has_value()) << (made ? "" : made.error().description());
        return made.value_or(LibraryBackupManifest{});
    }
};

TEST_F(RunnerFixture, aBackupFlushesWhileBusyRecordsItselfAndFreesTheLibrary) {
    std::vector<LibraryBackupProgress> reports;
    auto made =
        finish(runner->backUpInBackground(folder / "Backup", {}, std::make_shared<LibraryBackupRunner::Cancellation>(),
                                          [&](const LibraryBackupProgress& p) { reports.push_back(p); }));
    ASSERT_TRUE(made.has_value()) << made.error().description();
    EXPECT_EQ(made->appVersion, "1.2");
    // The whole log is compared: a backup neither stops the other writer nor reloads the store.
    EXPECT_EQ(events, std::vector<std::string>{"flush while busy"});
    EXPECT_EQ(libraryOperation.get(), std::nullopt);
    const LibraryBackupStatus status = LibraryBackupStatus::load(files, root);
    EXPECT_EQ(status.lastBackupAt, made->createdAt);
    EXPECT_EQ(status.lastBackupPath, (folder / "Backup").string());
    // Lets progress still queued on the loop arrive before the last report is read.
    loop.runUntilIdle();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().phase, LibraryBackupProgress::Phase::verifying);
    EXPECT_EQ(reports.back().completedFiles, reports.back().totalFiles);
}

TEST_F(RunnerFixture, refusalsChangeNothing) {
    const struct {
        const char* name;
        std::optional<Operation> running;
        LibraryActivity activity;
        std::string message;
    } cases[] = {
        {"while a restore runs", Operation::restore, {}, "A backup or restore is already running."},
        {"while recording",
         std::nullopt,
         {.recording = true},
         "Nolt can't back up while a meeting is recording. Stop the recording, then try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        libraryOperation.set(c.running);
        auto made = finish(runner->backUpInBackground(folder / "Refused", c.activity,
                                                      std::make_shared<LibraryBackupRunner::Cancellation>(), {}));
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error().kind, LibraryBackupError::Kind::busy);
        EXPECT_EQ(made.error().description(), c.message);
        // A refusal must leave the state as it found it. Clearing it in the first case would show
        // the library as free while the other restore still runs.
        EXPECT_EQ(libraryOperation.get(), c.running);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "Refused"));
    }
}

TEST_F(RunnerFixture, aRestoreStopsTheOtherWritersFirstAndReloadsBeforeTheyResume) {
    backUp(folder / "Backup");
    events.clear();
    // Changed after the backup, so the restored file and the safety copy can be told apart by
    // content.
    writeFile(root / "settings.json", R"({"changed":true})");
    auto restored = finish(
        runner->restoreInBackground(folder / "Backup", {}, std::make_shared<LibraryBackupRunner::Cancellation>(), {}));
    ASSERT_TRUE(restored.has_value()) << restored.error().description();
    EXPECT_EQ(events, (std::vector<std::string>{"flush while busy", "ledger stopped", "reload while restoring",
                                                "ledger resumed"}));
    EXPECT_EQ(readFile(root / "settings.json"), "{}");
    EXPECT_EQ(readFile(restored->safetyCopy / "settings.json"), R"({"changed":true})");
    EXPECT_EQ(libraryOperation.get(), std::nullopt);
}

TEST_F(RunnerFixture, aCancelledRestoreLeavesTheStoreAlone) {
    backUp(folder / "Backup");
    events.clear();
    auto cancellation = std::make_shared<LibraryBackupRunner::Cancellation>();
    // Cancelled before the restore starts, yet the writer is still stopped and must be resumed. No
    // reload is expected.
    cancellation->cancel();
    auto restored = finish(runner->restoreInBackground(folder / "Backup", {}, cancellation, {}));
    ASSERT_FALSE(restored.has_value());
    EXPECT_EQ(restored.error().kind, LibraryBackupError::Kind::cancelled);
    EXPECT_EQ(events, (std::vector<std::string>{"flush while busy", "ledger stopped", "ledger resumed"}));
    EXPECT_EQ(libraryOperation.get(), std::nullopt);
}

TEST_F(RunnerFixture, anIncompleteRollbackReloadsTheStoreFromDisk) {
    backUp(folder / "Backup");
    events.clear();
    // Copied out first, because the replacement calls it; going through runner->mover there would
    // call itself without end.
    const LibraryBackup::Mover real = runner->mover;
    // Moving the backup in fails, and so does moving the previous library back.
    runner->mover = [real](const std::filesystem::path& from, const std::filesystem::path& to) {
        const std::string source = from.string();
        if (source.find("-restore-") != std::string::npos || source.find("(before restore") != std::string::npos) {
            return std::expected<void, FileError>(std::unexpected(FileError::system(FileOperation::rename, EIO, from)));
        }
        // Moving the library aside starts from its own path, which has neither marker, so that
        // move really happens. Only the two later moves fail.
        return real(from, to);
    };
    auto restored = finish(
        runner->restoreInBackground(folder / "Backup", {}, std::make_shared<LibraryBackupRunner::Cancellation>(), {}));
    ASSERT_FALSE(restored.has_value());
    EXPECT_EQ(restored.error().kind, LibraryBackupError::Kind::rollbackIncomplete);
    // Unlike the cancelled restore, this failure comes after files have moved, so the store must
    // reload before the writer resumes.
    EXPECT_EQ(events, (std::vector<std::string>{"flush while busy", "ledger stopped", "reload while restoring",
                                                "ledger resumed"}));
}

TEST_F(RunnerFixture, aBackupWhoseStatusCannotBeWrittenStillSucceeds) {
    // A regular file takes the folder's name, so nothing can be created below it. The check for
    // success is inside backUp().
    std::filesystem::remove_all(root / "local");
    writeFile(root / "local", "a file where the folder belongs");
    backUp(folder / "Backup");
    EXPECT_EQ(libraryOperation.get(), std::nullopt);
}

TEST(BackupProgressThrottle, passesAtMostEveryTenthOfASecondAndAlwaysTheEndOfAPhase) {
    const auto report = [](std::int64_t done) {
        return LibraryBackupProgress{.completedFiles = done, .totalFiles = 5};
    };
    // The steps share one throttle, so each depends on those before. At 0.125 the report 5 of 5
    // passes only 0.025 after the last one, and it restarts the interval: 0.2 is 0.075 later and
    // is held back, 0.25 is 0.125 later and passes. Counted from 0.1, the report at 0.2 would have
    // passed.
    const struct {
        double at;
        std::int64_t done;
        bool passes;
    } steps[] = {
        {0.0, 1, true},   {0.05, 2, false}, {0.1, 2, true},  {0.125, 5, true},
        {0.15, 1, false}, {0.2, 2, false},  {0.25, 3, true},
    };
    BackupProgressThrottle throttle;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        EXPECT_EQ(throttle.admit(report(step.done), step.at), step.passes);
    }
}

}  // namespace
}  // namespace nolt::test
