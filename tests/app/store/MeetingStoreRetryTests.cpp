/*
 * Drives a MeetingStore through failed saves and checks when it tries them again, what stays
 * listed as unsaved and what reaches the disk. A test sets a fault on the fixture's file system,
 * makes a change, then lets finishWrites() or flushPendingSaves() bring in the outcome before it
 * asks the store. Time is virtual, so the timed retries come only as wait() moves the clock. Write
 * calls show attempts, even failed ones, while renames show attempts that got as far as replacing
 * a file.
 */
#include "StoreFixture.h"

#include "core/storage/DocumentCoding.h"

namespace nolt {
namespace {

using Timing = MeetingStore::SaveTiming;

// A store whose library's disk fills up and is freed again, in virtual time.
class MeetingStoreRetry : public test::StoreFixture {
protected:
    // The document must be on disk before open(), which loads the library.
    void SetUp() override {
        meeting = meetingAt(0, "Standup");
        writer.write(meeting);
        open();
        files.reportAvailableSpace(0);
    }

    // Drains the writer first, so that a write still under way is not missed. A document that does
    // not decode gives an empty title.
    std::string titleOnDisk() {
        store->finishWrites();
        std::optional<Meeting> stored = DocumentCoding::decoded<Meeting>(test::readFile(meetingFile(meeting.id)));
        return stored ? stored->title : "";
    }

    // Fills the disk: every write fails with ENOSPC until the space comes back.
    void fillDisk() {
        files.reportAvailableSpace(4096);
        files.failFrom(FileOperation::write, 1, ENOSPC);
    }
    // Clearing the fault lets a write succeed, and the larger figure tells the store that space
    // came back, so the next check writes without sitting out the longer waits between failures.
    void freeSpace() {
        files.clearFaults();
        files.reportAvailableSpace(1'000'000'000);
    }

    // Moves virtual time on by `seconds`, one retry check at a time, letting the writer finish.
    void wait(double seconds) {
        // Goes in whole checks, rounding up: wait(SaveRetry::checkSeconds) makes exactly one. Each
        // check's write is finished before the next, so its result already counts there.
        for (double waited = 0; waited < seconds; waited += SaveRetry::checkSeconds) {
            loop.advance(SaveRetry::checkSeconds);
            loop.runUntilIdle();
            store->finishWrites();
        }
    }

    bool unsaved() const { return store->unsaved().get().contains(meeting.id); }

    Meeting meeting;
};

TEST_F(MeetingStoreRetry, aSaveThatFailsOnAFullDiskStaysUnsavedAndIsWrittenOnceWhenSpaceIsFreed) {
    // What writing the meeting's document once costs in replaced files (its state file is on
    // disk after the first write).
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "First write"; }, Timing::immediate);
    store->finishWrites();
    const int before = replacements();
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "Warm-up"; }, Timing::immediate);
    store->finishWrites();
    const int oneWrite = replacements() - before;
    // With a cost of zero, the comparisons with oneWrite below would pass without anything being
    // written.
    ASSERT_GT(oneWrite, 0);

    fillDisk();
    store->modify(
        meeting.id, [](Meeting& m) { m.generatedTranscript = "We ship on Friday."; }, Timing::immediate);
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "Standup with Ada"; }, Timing::coalesced);
    // Tries the coalesced title at once, without its delay. It joins the failed transcript under
    // the meeting's single unsaved entry.
    store->flushPendingSaves();
    ASSERT_TRUE(unsaved());
    const MeetingStore::UnsavedMeeting& failure = store->unsaved().get().at(meeting.id);
    // True because the document itself is outstanding, not just the state file.
    EXPECT_TRUE(failure.document);
    ASSERT_TRUE(failure.error.fileError);
    EXPECT_EQ(failure.error.fileError->errorNumber, ENOSPC);
    EXPECT_FALSE(store->isSaved(meeting.id));
    EXPECT_EQ(store->meeting(meeting.id)->title, "Standup with Ada");

    // Still full: tried again, still not saved, nothing on disk replaced.
    wait(60);
    EXPECT_TRUE(unsaved());
    EXPECT_EQ(titleOnDisk(), "Warm-up");

    freeSpace();
    const int freed = replacements();
    wait(SaveRetry::checkSeconds);
    EXPECT_FALSE(unsaved());
    EXPECT_TRUE(store->isSaved(meeting.id));
    // The transcript and the title were changed separately but go out together, at the cost of one
    // write.
    EXPECT_EQ(replacements() - freed, oneWrite);
    EXPECT_EQ(titleOnDisk(), "Standup with Ada");
    std::optional<Meeting> stored = DocumentCoding::decoded<Meeting>(test::readFile(meetingFile(meeting.id)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->generatedTranscript, "We ship on Friday.");
    EXPECT_FALSE(store->storageError().get());

    // Saved once: nothing is written again later.
    wait(120);
    EXPECT_EQ(replacements() - freed, oneWrite);
}

TEST_F(MeetingStoreRetry, retriesWaitLongerAfterEachFailureUpToALimitWhileNoSpaceIsFreed) {
    fillDisk();
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "Full"; }, Timing::immediate);
    store->finishWrites();
    ASSERT_TRUE(unsaved());
    // The checks after which a write was tried again: 1, then 2, 4, 8 more, then 12 each time.
    std::vector<int> triedAt;
    // Taken after the first failure, so that only retries are counted.
    int attempts = files.calls(FileOperation::write);
    for (int check = 1; check <= 51; ++check) {
        wait(SaveRetry::checkSeconds);
        // Counts write calls, because a write that fails does not reach its rename. One try may
        // make several calls, so only a change in the count matters.
        if (const int now = files.calls(FileOperation::write); now != attempts) {
            triedAt.push_back(check);
            attempts = now;
        }
    }
    // The gaps double until the limit: 1, 1+2=3, 3+4=7, 7+8=15, then 15+12=27 where doubling would
    // give 31.
    EXPECT_EQ(triedAt, (std::vector<int>{1, 3, 7, 15, 27, 39, 51}));
    EXPECT_TRUE(unsaved());
}

TEST_F(MeetingStoreRetry, theFlushAtQuitWritesAFailedSaveAndLogsOneThatStillFails) {
    struct Case {
        std::string name;
        bool spaceAtQuit;
    };
    for (const Case& c : {Case{"space freed before the quit", true}, Case{"still full at the quit", false}}) {
        SCOPED_TRACE(c.name);
        // The log keeps the lines of the earlier case, so each case compares with its own starting
        // count.
        const int logged = static_cast<int>(events("save.unsaved").size());
        fillDisk();
        store->modify(
            meeting.id, [&](Meeting& m) { m.roughNotes = c.name; }, Timing::immediate);
        store->finishWrites();
        ASSERT_TRUE(unsaved());
        if (c.spaceAtQuit) freeSpace();
        // No retry check has come yet: only the flush writes it.
        store->flushPendingSaves();
        EXPECT_EQ(unsaved(), !c.spaceAtQuit);
        std::optional<Meeting> stored = DocumentCoding::decoded<Meeting>(test::readFile(meetingFile(meeting.id)));
        ASSERT_TRUE(stored);
        // The notes hold the case's name, so a failed flush leaves the previous case's name on
        // disk.
        EXPECT_EQ(stored->roughNotes == c.name, c.spaceAtQuit);
        const std::vector<std::string> unsavedEvents = events("save.unsaved");
        ASSERT_EQ(static_cast<int>(unsavedEvents.size()), logged + (c.spaceAtQuit ? 0 : 1));
        if (!c.spaceAtQuit) {
            EXPECT_NE(unsavedEvents.back().find(R"("count":1)"), std::string::npos);
        }
        // Leaves nothing unsaved for the next case, and shows that a failed flush does not give up
        // the change.
        freeSpace();
        store->flushPendingSaves();
        EXPECT_FALSE(unsaved());
    }
}

TEST_F(MeetingStoreRetry, aFailedStateWriteIsTriedAgainWithoutRewritingTheDocument) {
    const std::string document = test::readFile(meetingFile(meeting.id));
    Meeting failed = *store->meeting(meeting.id);
    failed.state = Meeting::State::failed;
    failed.error = "Processing stopped.";
    // Fails one rename only, so the retry gets through without clearing any fault.
    files.failNth(FileOperation::rename, 1, EIO);
    store->update(failed, Timing::immediate);
    store->finishWrites();
    ASSERT_TRUE(unsaved());
    EXPECT_FALSE(store->unsaved().get().at(meeting.id).document);
    wait(SaveRetry::checkSeconds);
    EXPECT_FALSE(unsaved());
    EXPECT_NE(test::readFile(stateFile(meeting.id)).find(R"("state":"failed")"), std::string::npos);
    EXPECT_EQ(test::readFile(meetingFile(meeting.id)), document);
}

TEST_F(MeetingStoreRetry, aReloadForgetsWhatWasNotSaved) {
    fillDisk();
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "Lost to the restore"; }, Timing::immediate);
    store->finishWrites();
    ASSERT_TRUE(unsaved());
    // Space is back before the reload, so a change still remembered would be written during the
    // wait and show up in the title.
    freeSpace();
    finish(store->reload());
    EXPECT_FALSE(unsaved());
    wait(60);
    EXPECT_EQ(titleOnDisk(), "Standup");
}

}  // namespace
}  // namespace nolt
