// Per-field change stamps and record tombstones of an edit.
#include "StorageTestSupport.h"

#include "core/model/StoryChapter.h"
#include "core/storage/MeetingChanges.h"

#include <gtest/gtest.h>

#include <functional>

namespace nolt {
namespace {

// Lies before kEdit, so a stamp or tombstone carried over from before the edit can be told from
// one the edit made.
constexpr Timestamp kEarlier{810'000'000};
constexpr Timestamp kEdit{820'000'000};

// The keys come out in ascending order because fieldModifiedAt is an ordered map, so an expected
// list has to be written alphabetically, whatever order the edit touched the fields in.
std::vector<std::string> stampedKeys(const Meeting& meeting) {
    std::vector<std::string> keys;
    for (const auto& [key, time] : meeting.fieldModifiedAt) {
        keys.push_back(key);
    }
    return keys;
}

// The factory gives the chapter its own id, which is then overwritten, so that a test knows
// beforehand which id a tombstone must carry.
StoryChapter chapterWithID(const UUID& id) {
    StoryChapter chapter = StoryChapter::created(ManualClock(Timestamp(700'000'000)), "Launch");
    chapter.id = id;
    return chapter;
}

// Sets no id and leaves it to the type's default. The tombstone tests need two calls to give two
// different ids, while copies of one result share theirs.
MeetingAttachment attachment() {
    return MeetingAttachment{.displayName = "Plan.pdf", .relativePath = "attachments/A.pdf", .byteCount = 10};
}

TEST(MeetingChangesSameContent, IgnoresOnlyTheDeviceLocalState) {
    const Meeting stored = test::sampleMeeting();
    Meeting edited = stored;
    edited.state = Meeting::State::processing;
    edited.error = "Transcribing.";
    EXPECT_TRUE(MeetingChanges::hasSameContent(edited, stored));
    // A single added stamp already counts as different content, although state and error together
    // did not.
    edited.fieldModifiedAt["title"] = kEdit;
    EXPECT_FALSE(MeetingChanges::hasSameContent(edited, stored));
}

TEST(MeetingChangesStamps, NameTheChangedFieldsOnly) {
    struct Case {
        const char* name;
        // A std::function rather than a plain function pointer, because the folder case captures
        // `folder` by reference.
        std::function<void(Meeting&)> edit;
        std::vector<std::string> keys;
    };
    const UUID folder = UUID::random();
    const Case cases[] = {
        {"title", [](Meeting& m) { m.title = "Renamed"; }, {"title"}},
        {"suggestion appears", [](Meeting& m) { m.titleSuggestion = "Budget review"; }, {"titleSuggestion"}},
        {"preset", [](Meeting& m) { m.setMeetingTemplate(MeetingTemplate::oneOnOne); }, {"template"}},
        {"note template", [](Meeting& m) { m.setNoteTemplate(NoteTemplate()); }, {"noteTemplate"}},
        {"notes",
         [](Meeting& m) {
             // Set in the opposite order to the expected keys, which are sorted.
             m.roughNotes = "a";
             m.enhancedNotes = "b";
         },
         {"enhancedNotes", "roughNotes"}},
        {"transcript edit set to empty", [](Meeting& m) { m.transcriptEdits = ""; }, {"transcriptEdits"}},
        {"tags reordered",
         [](Meeting& m) {
             // The previous meeting holds alpha and beta, so only the order differs here. Order
             // counts as content, and the field is stamped.
             m.setTags({"beta", "alpha"});
         },
         {"tags"}},
        {"folder", [&](Meeting& m) { m.folderID = folder; }, {"folderID"}},
        {"story chapter",
         [](Meeting& m) { m.storyChapters.push_back(chapterWithID(UUID::random())); },
         {"storyChapters"}},
        {"a passage added stamps no field",
         [](Meeting& m) { m.transcriptSegments.push_back(TranscriptSegment{.text = "Hello."}); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting previous = test::sampleMeeting();
        // The starting order that the "tags reordered" case turns round. It is set before the
        // copy, so the other cases see no change of tags.
        previous.setTags({"alpha", "beta"});
        Meeting edited = previous;
        c.edit(edited);

        // The edited meeting is stamped in place, by comparison with the previous one. Calling
        // this before the edit would find nothing to stamp.
        MeetingChanges::recordChanges(edited, previous, "MAC-2", kEdit);

        EXPECT_EQ(stampedKeys(edited), c.keys);
        for (const auto& [key, time] : edited.fieldModifiedAt) {
            EXPECT_EQ(time, kEdit) << key;
        }
        // Checked for each case, also the one where no field is stamped: an added passage leaves
        // fieldModifiedAt empty but still moves the meeting's own time and device.
        EXPECT_EQ(edited.modifiedAt, kEdit);
        EXPECT_EQ(edited.modifiedBy, "MAC-2");
    }
}

TEST(MeetingChangesStamps, KeepTheTimesOfUntouchedFieldsAndOneEntryPerField) {
    Meeting previous = test::sampleMeeting();
    // A stamp on a field that neither rename touches. It must come through both calls with its old
    // time.
    previous.fieldModifiedAt = {{"roughNotes", kEarlier}};
    Meeting edited = previous;
    edited.title = "First rename";
    MeetingChanges::recordChanges(edited, previous, "MAC-1", Timestamp(815'000'000));
    Meeting again = edited;
    again.title = "Second rename";
    // Compared with the first rename, not with the original. The title's stamp moves from
    // 815'000'000 to 820'000'000 under the same key, and roughNotes stays at 810'000'000.
    MeetingChanges::recordChanges(again, edited, "MAC-1", kEdit);

    EXPECT_EQ(again.fieldModifiedAt,
              (std::map<std::string, Timestamp, std::less<>>{{"roughNotes", kEarlier}, {"title", kEdit}}));
}

TEST(MeetingChangesTombstones, MarkEachRemovedRecordOnce) {
    Meeting previous = test::sampleMeeting();
    const MeetingAttachment removed = attachment();
    previous.attachments = {removed, removed};  // the same identifier twice
    const MeetingAttachment kept = attachment();
    previous.attachments.push_back(kept);
    Meeting edited = previous;
    edited.attachments = {kept};

    MeetingChanges::recordChanges(edited, previous, "MAC-1", kEdit);
    // Two list entries shared the removed identifier, yet one tombstone is made. The kept
    // attachment has another id and gets none.
    ASSERT_EQ(edited.tombstones.size(), 1u);
    EXPECT_EQ(edited.tombstones[0],
              (RecordTombstone{.kind = "attachment", .id = removed.id, .deletedAt = kEdit, .deletedBy = "MAC-1"}));

    // Put back and removed again: the first tombstone stays as it was, with no second one.
    Meeting restored = edited;
    restored.attachments.push_back(removed);
    MeetingChanges::recordChanges(restored, edited, "MAC-2", Timestamp(830'000'000));
    Meeting removedAgain = restored;
    removedAgain.attachments = {kept};
    MeetingChanges::recordChanges(removedAgain, restored, "MAC-2", Timestamp(840'000'000));
    // The mark made at 820'000'000 by MAC-1 is still in the list when MAC-2 removes the record
    // again at 840'000'000. Since that kind and id are already marked, neither the time nor the
    // device changes.
    EXPECT_EQ(removedAgain.tombstones, edited.tombstones);
}

TEST(MeetingChangesTombstones, RemovingAndAddingBackInOneEditMarksNothing) {
    Meeting previous = test::sampleMeeting();
    previous.attachments = {attachment()};
    Meeting edited = previous;
    // The copy keeps its id while the caption changes. Records are matched by id and not by their
    // whole value, so a revised record does not count as removed.
    edited.attachments = {previous.attachments[0]};
    edited.attachments[0].caption = "Revised";
    MeetingChanges::recordChanges(edited, previous, "MAC-1", kEdit);
    EXPECT_TRUE(edited.tombstones.empty());
}

TEST(MeetingChangesTombstones, FollowTheListOrderAndCarryOverThoseTheEditLacks) {
    Meeting previous = test::sampleMeeting();
    const RecordTombstone older{.kind = "speaker", .id = UUID::random(), .deletedAt = kEarlier, .deletedBy = "MAC-9"};
    const RecordTombstone own{.kind = "audio", .id = UUID::random(), .deletedAt = kEarlier};
    previous.tombstones = {older};
    previous.questions = {MeetingQuestion{.question = "Who?"}, MeetingQuestion{.question = "When?"}};
    previous.attendees = {MeetingAttendee{.name = "Ada"}};
    const UUID chapter = UUID::random();
    previous.storyChapters = {chapterWithID(chapter)};
    Meeting edited = previous;
    edited.tombstones = {own};  // built from a copy without the older tombstone
    // Cleared in another order than the marks are expected in: the tombstones follow a fixed order
    // of lists, not the order of the edits.
    edited.questions.clear();
    edited.attendees.clear();
    edited.storyChapters.clear();

    MeetingChanges::recordChanges(edited, previous, "MAC-1", kEdit);

    // Reduced to kind and id so that the whole order can be compared at once. The edit's own
    // tombstones come first, then those carried over from the previous meeting, then the new
    // marks: chapters, questions in their list order, attendees.
    std::vector<std::pair<std::string, UUID>> marks;
    for (const RecordTombstone& tombstone : edited.tombstones) {
        marks.emplace_back(tombstone.kind, tombstone.id);
    }
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, UUID>>{{"audio", own.id},
                                                                {"speaker", older.id},
                                                                {"storyChapter", chapter},
                                                                {"question", previous.questions[0].id},
                                                                {"question", previous.questions[1].id},
                                                                {"attendee", previous.attendees[0].id}}));
    // Carried over whole: its time stays kEarlier and its device MAC-9, rather than taking those
    // of this edit.
    EXPECT_EQ(edited.tombstones[1], older);
}

}  // namespace
}  // namespace nolt
