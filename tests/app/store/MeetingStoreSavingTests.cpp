/*
 * Checks when a MeetingStore writes to disk, which files it replaces and what it keeps when a
 * write fails or a document is damaged. Changes go in through modify(), update(), setSettings() or
 * createFolder(), and the tests compare the store's copy in memory with the bytes on disk. Meeting
 * writes run behind the caller, so finishWrites() comes before their files or rename counts are
 * read. The rename count stands for the number of files replaced. Coalesced saves also need the
 * virtual clock to move, because finishing the writer does not cut their delay short.
 */
#include "StoreFixture.h"

#include "core/storage/DocumentCoding.h"
#include "core/storage/StorageNotices.h"

#include <functional>

namespace nolt {
namespace {

using Timing = MeetingStore::SaveTiming;

class MeetingStoreSaving : public test::StoreFixture {
protected:
    // A library of two meetings, opened.
    void SetUp() override {
        // Both documents are written before open(), so the load finds them and the store's list
        // starts with two meetings.
        first = meetingAt(0, "First");
        second = meetingAt(10, "Second");
        writer.write(first);
        writer.write(second);
        open();
    }

    // The title stored in meeting.json on disk, once the writer is done.
    std::string storedTitle(const UUID& id) {
        // Waits only for writes already handed over. A coalesced change whose delay is still
        // running does not show up here.
        store->finishWrites();
        std::optional<Meeting> meeting = DocumentCoding::decoded<Meeting>(test::readFile(meetingFile(id)));
        return meeting ? meeting->title : "";
    }

    Meeting first;
    Meeting second;
};

// A delay counted anew from each edit would write the first case at tick 6; counted from the first
// edit, it writes at tick 4. In the second case the edit at tick 6 finds nothing pending and
// starts a delay of its own, which ends at tick 10.
TEST_F(MeetingStoreSaving, coalescedSavesCountFromTheFirstChangeAndSelectionWritesAtOnce) {
    // Virtual time moves in ticks of 1/8 s (exact in binary); the delay is four ticks. Each
    // step: at `tick`, retitle (or, with no title, select the other meeting). Expected: the
    // ticks at which meeting.json was replaced over the next two seconds.
    struct Step {
        int tick;
        std::string title;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::vector<int> writtenAt;
        std::string finalTitle;
    };
    const std::vector<Case> cases = {
        {"two edits 0.25 s apart", {{0, "A"}, {2, "B"}}, {4}, "B"},
        {"an edit after the flush", {{0, "A"}, {6, "B"}}, {4, 10}, "B"},
        {"selection moves on", {{0, "A"}, {1, ""}}, {1}, "A"},
        {"a burst inside the window", {{0, "E"}, {1, "F"}, {2, "G"}, {3, "D"}}, {4}, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, and an earlier one may have left the first meeting selected.
        // Selecting the second here makes a later select(first.id) a real move away from the
        // edited meeting.
        store->select(second.id);
        int seen = replacements();
        std::vector<int> written;
        for (int tick = 0; tick <= 16; ++tick) {
            for (const Step& step : c.steps) {
                if (step.tick != tick) continue;
                // An empty title marks a selection step, which flushes the pending edit: in the
                // third case it is written at tick 1 instead of 4.
                if (step.title.empty()) {
                    store->select(first.id);
                } else {
                    store->modify(
                        second.id, [&](Meeting& m) { m.title = step.title; }, Timing::coalesced);
                }
            }
            // Work due at this tick runs and its write ends before the count is read. Without both
            // calls a write could be put down to a later tick.
            loop.runUntilIdle();
            store->finishWrites();
            // Notes the tick once, however many files were replaced in it, so a state file written
            // along with the document does not disturb the result.
            if (const int now = replacements(); now != seen) {
                written.push_back(tick);
                seen = now;
            }
            loop.advance(0.125);
        }
        EXPECT_EQ(written, c.writtenAt);
        EXPECT_EQ(storedTitle(second.id), c.finalTitle);
    }
}

TEST_F(MeetingStoreSaving, anImmediateSaveTakesTheMeetingOutOfThePendingOnes) {
    store->modify(
        first.id, [](Meeting& m) { m.title = "Coalesced"; }, Timing::coalesced);
    store->modify(
        first.id, [](Meeting& m) { m.title = "Now"; }, Timing::immediate);
    EXPECT_EQ(storedTitle(first.id), "Now");
    const int written = replacements();
    // One second is twice the coalescing delay of half a second, so a save still pending would be
    // written by now.
    loop.advance(1);
    store->finishWrites();
    EXPECT_EQ(replacements(), written);
}

TEST_F(MeetingStoreSaving, aChangeOfTheLocalStateWritesOnlyTheStateFile) {
    // Kept as bytes, to show below that the document is the same after the state has changed.
    const std::string document = test::readFile(meetingFile(first.id));
    const int written = replacements();
    const Meeting before = *store->meeting(first.id);
    Meeting recording = before;
    recording.state = Meeting::State::recording;
    store->update(recording, Timing::immediate);
    store->finishWrites();
    // Exactly one rename: the state file. The document is not replaced, and the modification times
    // stay as they were, since the state is not part of what the document stores.
    EXPECT_EQ(replacements(), written + 1);
    EXPECT_EQ(test::readFile(meetingFile(first.id)), document);
    EXPECT_EQ(test::readFile(stateFile(first.id)), R"({"schemaVersion":2,"state":"recording"})");
    EXPECT_EQ(store->meeting(first.id)->modifiedAt, before.modifiedAt);
    EXPECT_EQ(store->meeting(first.id)->fieldModifiedAt, before.fieldModifiedAt);

    // The same meeting again changes nothing, so no file is replaced.
    store->update(recording, Timing::immediate);
    store->finishWrites();
    EXPECT_EQ(replacements(), written + 1);
}

TEST_F(MeetingStoreSaving, aMeetingOutsideTheListIsIgnored) {
    Meeting stranger = meetingAt(20, "Stranger");
    // update() does not add a meeting the store does not know, and modify() reports the same by
    // returning nothing. Neither leaves a file behind.
    store->update(stranger, Timing::immediate);
    EXPECT_FALSE(store->modify(
        stranger.id, [](Meeting& m) { m.title = "x"; }, Timing::immediate));
    EXPECT_FALSE(std::filesystem::exists(meetingFile(stranger.id)));
    EXPECT_EQ(store->meetings().get().size(), 2u);
}

TEST_F(MeetingStoreSaving, aViewWithAnOlderCopyCannotUndoNewerChanges) {
    // The view rendered this copy; the pipeline then writes notes through modify().
    const Meeting viewCopy = *store->meeting(first.id);
    store->modify(
        first.id, [](Meeting& m) { m.enhancedNotes = "## Decisions\n- Ship it."; }, Timing::immediate);
    // The view renames through modify: its older copy plays no part.
    store->modify(
        first.id, [](Meeting& m) { m.title = "Renamed"; }, Timing::immediate);
    // modify() runs its function on the store's current meeting, so the rename lands on top of the
    // notes and both changes survive.
    EXPECT_EQ(store->meeting(first.id)->enhancedNotes, "## Decisions\n- Ship it.");
    EXPECT_EQ(store->meeting(first.id)->title, "Renamed");
    EXPECT_TRUE(viewCopy.enhancedNotes.empty());
}

TEST_F(MeetingStoreSaving, undoPutsBackTheOldCopyOnlyWhileNothingChangedSince) {
    std::optional<MeetingStore::Change> rename = store->modify(
        first.id, [](Meeting& m) { m.title = "Renamed"; }, Timing::immediate);
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->before->title, "First");
    EXPECT_EQ(rename->after->title, "Renamed");
    // The store still holds the change's `after` copy, so `before` can be put back, and the old
    // title is written to disk too.
    EXPECT_TRUE(store->revert(*rename, Timing::immediate));
    EXPECT_EQ(storedTitle(first.id), "First");

    rename = store->modify(
        first.id, [](Meeting& m) { m.title = "Renamed"; }, Timing::immediate);
    store->modify(
        first.id, [](Meeting& m) { m.roughNotes = "later"; }, Timing::immediate);
    // The later edit touched another field, yet the undo is still refused: putting back the whole
    // old copy would drop the rough notes.
    EXPECT_FALSE(store->revert(*rename, Timing::immediate));
    EXPECT_EQ(store->meeting(first.id)->title, "Renamed");
}

TEST_F(MeetingStoreSaving, aFailedWriteKeepsTheChangeAndTheRetryClearsTheError) {
    // Failing at the rename means the new bytes never take the document's place, so the old title
    // stays readable on disk.
    files.failFrom(FileOperation::rename, 1, ENOSPC);
    store->modify(
        first.id, [](Meeting& m) { m.title = "Unsaved"; }, Timing::immediate);
    store->finishWrites();
    EXPECT_EQ(store->meeting(first.id)->title, "Unsaved");
    // Asserted, not just expected, because the next line dereferences the message.
    ASSERT_TRUE(store->storageError().get());
    EXPECT_TRUE(store->storageError().get()->starts_with("Could not save meeting: ")) << *store->storageError().get();
    EXPECT_EQ(storedTitle(first.id), "First");
    ASSERT_EQ(events("save.failed").size(), 1u);
    EXPECT_NE(events("save.failed")[0].find(R"("kind":"meeting")"), std::string::npos);

    files.clearFaults();
    // The result is in when this returns: the error is checked straight away, with no
    // finishWrites() between.
    store->retrySaving();
    EXPECT_FALSE(store->storageError().get());
    EXPECT_EQ(storedTitle(first.id), "Unsaved");
    const std::vector<std::string> retried = events("save.retried");
    ASSERT_EQ(retried.size(), 1u);
    EXPECT_NE(retried[0].find(R"("count":0)"), std::string::npos);
    EXPECT_EQ(retried[0].find("\"level\""), std::string::npos);
}

TEST_F(MeetingStoreSaving, aFailedStateWriteIsWrittenAgainNextTime) {
    Meeting processing = *store->meeting(first.id);
    processing.state = Meeting::State::processing;
    // Only the state differs, so the one rename that fails is the state file's.
    files.failNth(FileOperation::rename, 1, EIO);
    store->update(processing, Timing::immediate);
    store->finishWrites();
    EXPECT_TRUE(store->storageError().get()->starts_with("Could not save meeting state: "));
    // The state file did not exist before, so the failed write leaves none at all.
    EXPECT_FALSE(std::filesystem::exists(stateFile(first.id)));
    // The next write of the meeting writes the state again.
    store->modify(
        first.id, [](Meeting& m) { m.roughNotes = "more"; }, Timing::immediate);
    // The clock has not moved, so no timed retry is involved: the edit of the notes carries the
    // outstanding state with it.
    store->finishWrites();
    EXPECT_EQ(test::readFile(stateFile(first.id)), R"js({"schemaVersion":2,"state":"processing"})js");
}

TEST_F(MeetingStoreSaving, theSettingsAreWrittenAtEveryAssignment) {
    AppSettings settings = store->settings().get();
    settings.synced.yourName = "Ada";
    const int before = replacements();
    store->setSettings(settings);
    const int once = replacements() - before;
    // One assignment replaces at least two files, because the settings are split between
    // settings.json in the library and the device's own file under local.
    EXPECT_GE(once, 2);
    store->setSettings(settings);
    // Equal settings are written again in full, unlike a meeting passed to update() unchanged.
    EXPECT_EQ(replacements() - before, 2 * once);
    EXPECT_NE(test::readFile(root / "settings.json").find(R"("yourName":"Ada")"), std::string::npos);
}

TEST_F(MeetingStoreSaving, aSettingsWriteThatFailsLeavesTheSyncedDocumentAlone) {
    AppSettings settings = store->settings().get();
    settings.synced.yourName = "Ada";
    store->setSettings(settings);
    const std::string synced = test::readFile(root / "settings.json");
    settings.synced.yourName = "Grace";
    // Every open fails from here on, so neither settings file can be written until the faults are
    // cleared.
    files.failFrom(FileOperation::open, 1, EACCES);
    store->setSettings(settings);
    files.clearFaults();
    ASSERT_TRUE(store->storageError().get());
    EXPECT_TRUE(store->storageError().get()->starts_with("Could not save settings: "));
    EXPECT_EQ(test::readFile(root / "settings.json"), synced);
    // The assignment holds in memory although the save failed: disk still says "Ada", the store
    // says "Grace".
    EXPECT_EQ(store->settings().get().synced.yourName, "Grace");
}

TEST_F(MeetingStoreSaving, aDamagedDocumentWithoutABackupIsKeptAsideOnceAndTheChangeIsSaved) {
    struct Case {
        const char* name;
        const char* file;
        // The number makes the second change differ from the first, so it is a real change of the
        // document.
        std::function<void(MeetingStore&, int)> change;  // the n-th change of the document
    };
    const Case cases[] = {
        {"settings", "settings.json",
         [](MeetingStore& store, int n) {
             AppSettings settings = store.settings().get();
             settings.synced.yourName = "Ada " + std::to_string(n);
             store.setSettings(settings);
         }},
        {"folders", "folders.json",
         [](MeetingStore& store, int n) { ASSERT_TRUE(store.createFolder("Clients " + std::to_string(n))); }},
    };
    // A meeting that cannot be read either: its notice is no business of the save.
    const UUID torn = UUID::random();
    // Written after SetUp() opened the store, so it is first met by the open() inside the loop. It
    // stays unreadable throughout, and its notice is expected after each load.
    writer.writeRaw(torn, "{not json");
    const std::string tornNotice =
        StorageNotices::aboutMeeting("", "meetings/" + torn.text(), StorageNotices::unreadable("meeting.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = std::filesystem::path(c.file).stem().string();
        // Clears everything that shares the stem, such as "settings" for settings.json: the
        // document, and with it any backup the load could fall back on.
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            if (entry.path().filename().string().starts_with(stem)) std::filesystem::remove(entry.path());
        }
        put(root / c.file, "{not json");
        open();
        EXPECT_EQ(store->recoveryNotices().get(),
                  (std::vector<std::string>{StorageNotices::unreadable(c.file), tornNotice}));

        // The first save finds the damaged file in its place and has to move it aside before
        // writing the new document.
        c.change(*store, 1);

        // The message is evaluated only when the expectation fails, and then there is an error to
        // dereference.
        EXPECT_FALSE(store->storageError().get()) << *store->storageError().get();
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            if (entry.path().filename().string().starts_with(stem + ".damaged-")) kept.push_back(entry.path());
        }
        // Asserted because front() on an empty list is undefined.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(test::readFile(kept.front()), "{not json");
        // One sentence, naming the copy, in place of the load's; another notice of the load stays.
        const std::string keptNotice = StorageNotices::keptAside(c.file, kept.front().filename().string());
        EXPECT_EQ(store->recoveryNotices().get(), (std::vector<std::string>{tornNotice, keptNotice}));
        EXPECT_NE(test::readFile(root / c.file), "{not json");
        // The document on disk is now a good one, so neither another change nor a retry adds a
        // second notice.
        c.change(*store, 2);
        store->retrySaving();
        EXPECT_FALSE(store->storageError().get());
        EXPECT_EQ(store->recoveryNotices().get(), (std::vector<std::string>{tornNotice, keptNotice}));
        // A fresh load reads the repaired document and has nothing to say about the copy set
        // aside; only the torn meeting is reported again.
        open();
        EXPECT_EQ(store->recoveryNotices().get(), std::vector<std::string>{tornNotice});
    }
}

}  // namespace
}  // namespace nolt
