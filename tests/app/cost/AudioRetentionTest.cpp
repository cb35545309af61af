// The app's audio retention over a real meeting store in a scratch library: the policy's
// passes by meeting state, the pass after notes are written, the daily schedule on the boot
// clock, and passes that wait while a backup or restore runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/cost/AudioRetentionParts.h"
#include "app/pipeline/AppModelFixture.h"
#include "core/model/AudioRetentionOverride.h"
#include "support/app/LibraryEdits.h"
#include "support/app/RecordedAlerts.h"

namespace nolt::test {
namespace {

constexpr double kDay = 86'400;

class AudioRetentionTest : public AppModelFixture {
public:
    void SetUp() override {
        AppModelFixture::SetUp();
        // The boot clock is the loop's clock plus `slept`, read anew at each call. A test can thus
        // let the computer sleep by raising `slept` while the loop's own clock stands still.
        retention = retentionOver(*this, alerts, [this] { return loop.clock().monotonicSeconds() + slept; });
    }

    // Ends the retention while the loop, store and model it works on are still there.
    void TearDown() override { retention.reset(); }

    // A meeting with a transcribed microphone recording whose file is there.
    UUID transcribedMeeting(std::string title = "Standup") {
        const UUID id = newMeeting();
        change(id, [&](Meeting& m) { m.title = title; });
        const AudioArtifact part = addRecording(id, Source::microphone, 0.2f);
        // The passages make the recording count as transcribed. Audio without a transcript is
        // protected, and the policies would then leave it alone for a reason these tests are not
        // about.
        LibraryEdits::addPassages(*store, id, part, {"We ship on Friday."});
        return id;
    }

    // Needs a meeting with at least one recording. It also works after a deletion, because the
    // recording's entry stays in the meeting and is only marked as removed.
    std::filesystem::path fileOf(const UUID& id) {
        return *store->repository().audioURL(meeting(id), meeting(id).audio.front());
    }

    // Reads the mark in the meeting and not the disk, so tests that care about the file check that
    // as well.
    bool removed(const UUID& id) { return meeting(id).audio.front().isRemoved(); }

    void policy(AudioRetentionPolicy policy) {
        settings([&](AppSettings& s) { s.synced.audioRetention = policy; });
    }

    // Reads the ledger from disk, to show that entries were saved and not just held by the runner.
    RetentionLedger savedLedger() { return RetentionLedger::load(services.posix, RetentionLedger::url(store->root())); }

    double slept = 0;
    RecordedAlerts alerts;
    std::unique_ptr<AudioRetention> retention;
};

enum class State { plain, pinned, recording, processing, fileMissing, linkedFolder };

struct Case {
    const char* name;
    AudioRetentionPolicy policy;
    State state;
    bool deleted;
};

TEST_F(AudioRetentionTest, eachPolicyDeletesOnlyTheAudioItMayByMeetingState) {
    // A missing file still counts as deleted: the recording is marked as removed and gets a ledger
    // entry. Four cases expect a deletion, and their order here is the order of the ledger entries
    // checked at the end.
    const std::vector<Case> cases{
        {"keep, plain", AudioRetentionPolicy::keepForever(), State::plain, false},
        {"after notes, plain", AudioRetentionPolicy::deleteAfterProcessing(), State::plain, true},
        {"after notes, pinned", AudioRetentionPolicy::deleteAfterProcessing(), State::pinned, false},
        {"after notes, file missing", AudioRetentionPolicy::deleteAfterProcessing(), State::fileMissing, true},
        {"1 day, plain", AudioRetentionPolicy::deleteAfter(1), State::plain, true},
        {"30 days, plain", AudioRetentionPolicy::deleteAfter(30), State::plain, false},
        {"1 day, pinned", AudioRetentionPolicy::deleteAfter(1), State::pinned, false},
        {"1 day, recording", AudioRetentionPolicy::deleteAfter(1), State::recording, false},
        {"1 day, processing", AudioRetentionPolicy::deleteAfter(1), State::processing, false},
        {"1 day, file missing", AudioRetentionPolicy::deleteAfter(1), State::fileMissing, true},
        {"1 day, linked folder", AudioRetentionPolicy::deleteAfter(1), State::linkedFolder, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const UUID id = transcribedMeeting(test.name);
        // The meeting has its notes in all cases, so the policy that waits for them has nothing
        // left to wait for.
        change(id, [](Meeting& m) { m.enhancedNotes = "## Summary\n- We ship on Friday."; });
        const std::filesystem::path outside = root.parent_path() / (std::string("outside ") + test.name);
        std::filesystem::path file = fileOf(id);
        switch (test.state) {
            case State::plain: break;
            case State::pinned:
                change(id, [](Meeting& m) { m.audioRetentionOverride = AudioRetentionOverride::keepForever; });
                break;
            case State::recording: model->activeID.set(id); break;
            case State::processing: model->busyID.set(id); break;
            case State::fileMissing: std::filesystem::remove(file); break;
            case State::linkedFolder:
                // The recording lies in a folder of the meeting that links to one outside the library.
                std::filesystem::create_directories(outside);
                std::filesystem::rename(file, outside / "track.m4a");
                std::filesystem::create_directory_symlink(outside, store->repository().directory(id) / "linked");
                // The recorded path stays inside the meeting's folder as text, and only following
                // the link leads out of the library. The file must survive there and the failure
                // must be reported.
                change(id, [](Meeting& m) { m.audio.front().relativePath = "linked/track.m4a"; });
                file = outside / "track.m4a";
                break;
        }
        policy(test.policy);
        // Two days are past the limit of 1 day and short of 30, which is the whole difference
        // between those two plain cases.
        loop.advance(2 * kDay);
        const std::size_t before = retention->runner.ledger().get().entries.size();
        if (test.policy.mode == AudioRetentionPolicy::Mode::deleteAfterProcessing) {
            // This pass is for one meeting, as after its notes are written. The other branch runs
            // the policy over the whole library and is told which meetings are busy.
            run(retention->afterProcessing(id));
        } else {
            // The retention is a parameter and not a capture: a coroutine keeps its parameters in
            // its own frame, while captures live in the lambda, a temporary that may be gone when
            // the coroutine resumes.
            run([](AudioRetention& retention) -> Task<void> {
                co_await retention.runner.runPolicy(retention.busyIDs());
            }(*retention));
        }
        EXPECT_EQ(removed(id), test.deleted);
        // Where the test itself took the file away, its absence would prove nothing.
        if (test.state != State::fileMissing) {
            EXPECT_EQ(std::filesystem::exists(file), !test.deleted);
        }
        EXPECT_EQ(retention->runner.ledger().get().entries.size(), before + (test.deleted ? 1 : 0));
        if (test.state == State::linkedFolder) {
            EXPECT_EQ(retention->runner.lastError().get(),
                      "Could not delete some audio in " + std::string(test.name) + ". It remains on disk.");
        }
        // Otherwise this meeting would still count as recording or processing in the cases that
        // follow.
        model->activeID.set(std::nullopt);
        model->busyID.set(std::nullopt);
        // Later cases start from a library where this meeting has nothing left to delete.
        change(id, [](Meeting& m) { m.audioRetentionOverride = AudioRetentionOverride::keepForever; });
    }
    const RetentionLedger saved = savedLedger();
    ASSERT_EQ(saved.entries.size(), 4u);
    EXPECT_EQ(saved.entries[0].reason, "afterProcessing");
    // Entries 0 and 1 come from the two deletions after notes, so index 2 is the first one made
    // under the 1 day policy.
    EXPECT_EQ(saved.entries[2].reason, "policy: " + AudioRetentionPolicy::deleteAfter(1).summary());
    EXPECT_TRUE(saved.lastRunAt.has_value());
}

TEST_F(AudioRetentionTest, notesWrittenUnderTheAfterNotesPolicyLoseTheirAudio) {
    model->retentionAfterNotes.set(*retention);
    const UUID id = transcribedMeeting();
    change(id, [](Meeting& m) { m.roughNotes = "Agenda"; });
    // The first run is the control: under the starting policy the audio stays, so its loss after
    // the second run comes from the policy set in between.
    run(model->process(id, false, std::nullopt, false));
    EXPECT_FALSE(removed(id));

    policy(AudioRetentionPolicy::deleteAfterProcessing());
    run(model->process(id, false, std::nullopt, false));
    EXPECT_TRUE(removed(id));
    EXPECT_FALSE(std::filesystem::exists(fileOf(id)));
    EXPECT_FALSE(meeting(id).enhancedNotes.empty());
    // A single entry shows that the first run recorded no deletion either.
    ASSERT_EQ(savedLedger().entries.size(), 1u);
    EXPECT_EQ(savedLedger().entries[0].meetingID, id);
}

TEST_F(AudioRetentionTest, theLedgerGivesEachDeletedFileItsKnownSizeElseTheSizeOnDisk) {
    policy(AudioRetentionPolicy::deleteAfter(1));
    const UUID sized = transcribedMeeting("Sized");
    // A size that is not the file's real one, so the ledger shows whether it took the known number
    // or measured the file.
    change(sized, [](Meeting& m) { m.audio.front().byteCount = 1234; });
    const UUID unsized = transcribedMeeting("Unsized");
    change(unsized, [](Meeting& m) { m.audio.front().byteCount = std::nullopt; });
    // Has to be read now, as the file is gone once the pass has run.
    const auto onDisk = static_cast<std::int64_t>(std::filesystem::file_size(fileOf(unsized)));
    loop.advance(2 * kDay);
    retention->startSchedule();
    ASSERT_TRUE(loop.runUntil([&] { return removed(sized) && removed(unsized); }, 10));
    std::map<std::string, std::optional<std::int64_t>> sizes;
    for (const RetentionLedger::Entry& entry : retention->runner.ledger().get().entries) {
        sizes[entry.meetingTitle] = entry.byteCount;
    }
    EXPECT_EQ(sizes["Sized"], std::optional<std::int64_t>(1234));
    EXPECT_EQ(sizes["Unsized"], std::optional<std::int64_t>(onDisk));
}

TEST_F(AudioRetentionTest, theScheduleRunsAtOnceThenADayOfBootTimeAfter) {
    policy(AudioRetentionPolicy::deleteAfter(1));
    retention->startSchedule();
    // The library is still empty, but a run that deletes nothing also records its time.
    loop.runUntil([&] { return retention->runner.ledger().get().lastRunAt.has_value(); }, 10);
    const Timestamp first = *retention->runner.ledger().get().lastRunAt;
    // Recorded before an earlier sleep, whose wall time the new meeting's dates carry.
    const UUID id = transcribedMeeting();
    // Three days old under a limit of 1 day, so the meeting is due at once and waits only for the
    // next daily run.
    change(id, [&](Meeting& m) { m.createdAt = loop.clock().now() - 3 * kDay; });

    // The computer sleeps two days: the loop's clock stands, the boot clock goes on.
    loop.advance(600);
    slept += 2 * kDay;
    // The loop's clock has moved 1,200 seconds in all, far short of a day, so only the 172,800
    // seconds of sleep in the boot clock can make the run due. This step gives the schedule a
    // chance to look again.
    loop.advance(600);
    ASSERT_TRUE(loop.runUntil([&] { return removed(id); }, 10));
    EXPECT_GT(*retention->runner.ledger().get().lastRunAt, first);

    // A second start replaces the schedule with a run at once.
    const Timestamp second = *retention->runner.ledger().get().lastRunAt;
    // The next run must bear a later time than the last for the comparison below to hold.
    loop.advance(1);
    retention->startSchedule();
    ASSERT_TRUE(loop.runUntil([&] { return *retention->runner.ledger().get().lastRunAt > second; }, 10));
}

TEST_F(AudioRetentionTest, passesWaitWhileABackupRunsAndGoOnAfterIt) {
    policy(AudioRetentionPolicy::deleteAfter(1));
    const UUID due = transcribedMeeting("Due");
    // Pinned: only the person's request deletes it.
    const UUID chosen = transcribedMeeting("Chosen");
    change(chosen, [](Meeting& m) { m.audioRetentionOverride = AudioRetentionOverride::keepForever; });
    loop.advance(2 * kDay);
    // Set before the schedule starts, because that runs a pass at once.
    store->setLibraryOperation(LibraryActivity::Operation::backup);

    // The daily run and the person's request both fall due during the backup.
    retention->startSchedule();
    retention->deletion.start({chosen});
    ASSERT_TRUE(loop.runUntil([&] { return prompts.current().get() != nullptr; }, 10));
    // The question is answered while the backup still runs, so it is the deletion itself that has
    // to wait.
    prompts.current().get()->answer(std::size_t{0});
    // Twenty steps of half a second give both passes 10 seconds of loop time in which they could
    // wrongly go ahead.
    for (int step = 0; step < 20; ++step) loop.advance(0.5);
    EXPECT_FALSE(removed(due));
    EXPECT_FALSE(removed(chosen));
    EXPECT_TRUE(std::filesystem::exists(fileOf(due)));

    store->setLibraryOperation(std::nullopt);
    ASSERT_TRUE(loop.runUntil(
        [&] {
            // The waiting passes depend on the loop's clock, which the test has to move itself, so
            // the condition advances it a little each time it is asked.
            loop.advance(0.05);
            return removed(due) && removed(chosen);
        },
        10));
    // Waiting for the backup is not a failure, so nothing may be shown to the person.
    EXPECT_TRUE(alerts.shown.empty());
}

}  // namespace
}  // namespace nolt::test
