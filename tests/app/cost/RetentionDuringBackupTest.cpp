// A daily retention pass that falls due while a library of 1,000 generated meetings is backed
// up, over the real store, the real backup runner and the real files: the pass deletes nothing
// while the backup copies, so the backup holds every recording the pass then deletes, and
// afterwards it deletes all it planned, keeping the ledger's newest 500 entries.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cost/AudioRetentionParts.h"
#include "app/store/LibraryBackupRunner.h"
#include "core/retention/RetentionPlanner.h"
#include "support/AsyncTesting.h"
#include "support/GeneratedLibrary.h"
#include "support/app/AppModelParts.h"
#include "support/app/RecordedAlerts.h"

namespace nolt::test {
namespace {

constexpr int kMeetings = 1000;

class RetentionDuringBackup : public ::testing::Test, public AppModelParts {
protected:
    // The real store's saves; a backup reloads nothing.
    class StoreSaves final : public LibrarySaves {
    public:
        explicit StoreSaves(RetentionDuringBackup& parts) : parts_(parts) {}
        void flushPendingSaves() override { parts_.store->flushPendingSaves(); }
        void reload() override {}

    private:
        RetentionDuringBackup& parts_;
    };

    void SetUp() override {
        // The recordings are links to one small file: what is copied and deleted are the files.
        writeFile(scratch / "recording.m4a", std::string(4096, '\x5a'));
        bench::writeGeneratedLibrary(root, scratch / "recording.m4a", kMeetings);
        ASSERT_TRUE(open());
        settings([](AppSettings& s) { s.synced.audioRetention = AudioRetentionPolicy::deleteAfter(1); });
        // Long after every generated meeting: each recording the policy may delete is due.
        loop.manualClock().set(Timestamp::fromUnixSeconds(4'000'000'000));
        retention = retentionOver(*this, alerts, [this] { return loop.clock().monotonicSeconds(); });
        backups = std::make_unique<LibraryBackupRunner>(
            loop, services.files, services.trash,
            LibraryBackupRunner::Store{
                .root = store->root(), .libraryOperation = store->libraryOperation(), .saves = saves},
            std::vector<LibraryWriter*>{}, "1", "1");
    }

    void TearDown() override {
        retention.reset();
        backups.reset();
    }

    // Runs the loop, virtual time moving in small steps, until `done` holds.
    bool runUntil(const std::function<bool()>& done) {
        return loop.runUntil(
            [&] {
                loop.advance(0.05);
                return done();
            },
            300);
    }

    std::size_t removedRecordings() const {
        std::size_t removed = 0;
        for (const Meeting& meeting : store->meetings().get()) {
            for (const AudioArtifact& track : meeting.audio) removed += track.isRemoved() ? 1 : 0;
        }
        return removed;
    }

    RecordedAlerts alerts;
    std::unique_ptr<AudioRetention> retention;
    StoreSaves saves{*this};
    std::unique_ptr<LibraryBackupRunner> backups;
};

TEST_F(RetentionDuringBackup, aDailyPassDueDuringTheBackupOfAThousandMeetingsWaitsForIt) {
    const RetentionPlanner::Plan planned = RetentionPlanner::plan(
        store->meetings().get().entries(), store->settings().get().synced.audioRetention, loop.clock().now());
    ASSERT_GT(planned.deletions.size(), RetentionLedger::maximumEntries);

    // Any deletion made while the library is busy is noted.
    bool deletedDuringBackup = false;
    const auto watch = store->meetings().observe([&] {
        if (store->libraryOperation().get() && removedRecordings() > 0) deletedDuringBackup = true;
    });

    const std::filesystem::path destination = scratch / "Backup";
    std::optional<LibraryBackup::Result<LibraryBackupManifest>> backedUp;
    TaskScope scope(loop);
    scope.spawn(
        storeResult(backups->backUpInBackground(destination, {}, std::make_shared<LibraryBackupRunner::Cancellation>(),
                                                [](const LibraryBackupProgress&) {}),
                    backedUp));
    ASSERT_TRUE(loop.runUntil([&] { return store->libraryOperation().get().has_value(); }, 300));
    ASSERT_FALSE(backedUp.has_value());

    // The daily pass falls due now, while the backup copies.
    retention->startSchedule();
    ASSERT_TRUE(runUntil([&] { return backedUp.has_value(); }));
    ASSERT_TRUE(backedUp->has_value()) << backedUp->error().description();
    EXPECT_FALSE(deletedDuringBackup);
    for (const RetentionPlanner::Item& item : planned.deletions) {
        const std::filesystem::path copy =
            destination / "library" / "meetings" / item.meetingID.text() / item.relativePath;
        ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    }

    // Then the pass deletes what it planned.
    ASSERT_TRUE(runUntil([&] { return removedRecordings() == planned.deletions.size(); }));
    ASSERT_TRUE(runUntil([&] { return retention->runner.ledger().get().lastRunAt.has_value(); }));
    EXPECT_EQ(retention->runner.ledger().get().entries.size(), RetentionLedger::maximumEntries);
    EXPECT_FALSE(retention->runner.lastError().get());
    for (const RetentionPlanner::Item& item : planned.deletions) {
        ASSERT_FALSE(std::filesystem::exists(root / "meetings" / item.meetingID.text() / item.relativePath));
    }
}

}  // namespace
}  // namespace nolt::test
