// The review window's guarded speaker edits on a stored meeting: what each refuses, the saved
// change and its undo, a change from elsewhere in between, and the blocked rule.
#include "app/speakers/SpeakerReviewEditing.h"

#include "app/pipeline/AppModelFixture.h"
#include "app/speakers/SpeakerRosterActions.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "core/speakers/MeetingSpeakers.h"

namespace nolt {
namespace {

using namespace SpeakerReviewActions;

// The refusal of a failed edit or undo; none when it went through.
template <typename Result>
std::optional<SpeakerReviewError> refusal(const Result& result) {
    // error() may be read only when there is no value, so the test of `result` has to come first.
    return result ? std::nullopt : std::optional(result.error());
}

// Stores a meeting with two voices and edits it the way the review window does: each edit carries
// the snapshot its user was looking at, and is refused once that no longer matches. Tests pass
// now() for an up-to-date window and keep an earlier snapshot for a stale one.
class SpeakerReviewEditingTest : public test::AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        // After the base SetUp(), which provides the store and the model.
        editing = std::make_unique<SpeakerReviewEditing>(*store, *model, loop.clock());
        Meeting meeting = test::twoVoiceMeeting("words");
        // The ids are taken here because the meeting is moved into the store below.
        passages = {meeting.transcriptSegments[0].id, meeting.transcriptSegments[1].id,
                    meeting.transcriptSegments[2].id};
        id = meeting.id;
        // A failure here stops the test before its body runs.
        ASSERT_TRUE(store->insertImported(std::move(meeting), false).has_value());
    }
    // Taken anew on each call. The meeting must exist, as the result is dereferenced unchecked.
    SpeakerReviewSnapshot now() const { return *editing->snapshot(id); }
    // Worked out from the stored meeting on every call, so the result follows the edits made so
    // far.
    std::vector<SpeakerRoster::Speaker> speakers() const {
        return MeetingSpeakers::speakerRoster(*store->meeting(id), std::nullopt).speakers();
    }
    // The index is a place in the current roster, so look the key up again after an edit rather
    // than keeping an old one.
    std::string key(std::size_t index) const { return speakers().at(index).id; }

    std::unique_ptr<SpeakerReviewEditing> editing;
    std::vector<UUID> passages;
    UUID id;
};

TEST_F(SpeakerReviewEditingTest, OperandsThatDoNotHoldAreRefusedAndNothingIsWritten) {
    // One snapshot serves the whole list, which works only because no refused action writes
    // anything.
    const SpeakerReviewSnapshot shown = now();
    const Meeting before = *store->meeting(id);
    // Covers blank names, unknown speakers, empty or unknown passages and a merge with itself.
    const std::vector<SpeakerReviewAction> refused{
        Rename{key(0), "  \n "},
        Rename{"voice:nobody", "Ann"},
        Assign{{}, key(0)},
        Assign{{UUID::random()}, key(0)},
        Assign{{passages[0]}, "voice:nobody"},
        AssignToName{{passages[0]}, " "},
        Merge{key(0), key(0)},
        Merge{key(0), "voice:nobody"},
        // A voice of its own has no record to separate.
        SeparateVoices{key(0)},
        ClearAssignments{{}},
    };
    for (const SpeakerReviewAction& action : refused) {
        // The number printed on a failure is the kind of action, not the row: both Renames print
        // the same one.
        EXPECT_EQ(refusal(editing->edit(action, shown)), SpeakerReviewError::invalid) << action.index();
    }
    EXPECT_EQ(*store->meeting(id), before);
}

TEST_F(SpeakerReviewEditingTest, AnEditThatChangesNothingSavesNothing) {
    // The result has two layers: the outer one says whether the edit was allowed, the inner one is
    // empty when there was nothing to save and so nothing to undo.
    auto same = editing->edit(SetCaptureMode{store->meeting(id)->captureMode}, now());
    ASSERT_TRUE(same.has_value());
    EXPECT_FALSE(*same);
    auto named = editing->edit(Rename{key(0), "Ann"}, now());
    ASSERT_TRUE(named && *named);
    // The outer spaces are trimmed, so this is the name already stored.
    auto again = editing->edit(Rename{key(0), " Ann "}, now());
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(*again);
}

TEST_F(SpeakerReviewEditingTest, MovedPassagesUndoToExactlyWhatTheyWere) {
    const Meeting before = *store->meeting(id);
    auto moved = editing->edit(Assign{{passages[0], passages[2]}, key(1)}, now());
    ASSERT_TRUE(moved && *moved);
    EXPECT_EQ(store->meeting(id)->speakerAssignments.size(), 2U);
    // The undo record keeps the state the edit left behind; undo is allowed while the meeting
    // still matches it.
    EXPECT_EQ((*moved)->after, now());
    ASSERT_TRUE(editing->undo(**moved).has_value());
    EXPECT_EQ(store->meeting(id)->speakers, before.speakers);
    EXPECT_EQ(store->meeting(id)->speakerAssignments, before.speakerAssignments);
}

TEST_F(SpeakerReviewEditingTest, ATypedNameInAnotherCaseJoinsTheSpeakerWithIt) {
    ASSERT_TRUE(editing->edit(Rename{key(0), "Ann"}, now()).has_value());
    const std::size_t people = store->meeting(id)->speakers.size();
    // The number of people stays the same, so "ANN" found Ann. "Bo" below matches nobody and gets
    // a new record at the end.
    ASSERT_TRUE(editing->edit(AssignToName{{passages[2]}, "ANN"}, now()).has_value());
    EXPECT_EQ(store->meeting(id)->speakers.size(), people);
    ASSERT_TRUE(editing->edit(AssignToName{{passages[2]}, "Bo"}, now()).has_value());
    EXPECT_EQ(store->meeting(id)->speakers.back().name, "Bo");
}

TEST_F(SpeakerReviewEditingTest, UndoGoesNewestFirstAndAnOlderUndoIsRefusedWhileANewerStands) {
    auto first = editing->edit(Rename{key(0), "Ann"}, now());
    // Needs a snapshot taken after the first edit; the earlier one would be refused as changed.
    auto second = editing->edit(Merge{key(1), key(0)}, now());
    ASSERT_TRUE(first && *first && second && *second);
    // The merge has moved the meeting on from what the first edit left. Once the merge is undone
    // that state is back, and the first undo goes through.
    EXPECT_EQ(refusal(editing->undo(**first)), SpeakerReviewError::changed);
    ASSERT_TRUE(editing->undo(**second).has_value());
    ASSERT_TRUE(editing->undo(**first).has_value());
    EXPECT_TRUE(store->meeting(id)->speakers.empty());
}

TEST_F(SpeakerReviewEditingTest, ADirectEditMeanwhileLeavesTheWindowsEditAndUndoRefused) {
    const SpeakerReviewSnapshot shown = now();
    auto named = editing->edit(Rename{key(0), "Ann"}, shown);
    ASSERT_TRUE(named && *named);
    // Matches the meeting now, but is stale after the direct rename below.
    const SpeakerReviewSnapshot drawn = now();
    // The speakers section renames the other voice directly.
    SpeakerRosterActions direct(*store, loop.clock());
    direct.rename(speakers().at(1), "Bo", id);
    const Meeting newer = *store->meeting(id);
    EXPECT_EQ(refusal(editing->undo(**named)), SpeakerReviewError::changed);
    EXPECT_EQ(refusal(editing->edit(Rename{key(0), "Cy"}, drawn)), SpeakerReviewError::changed);
    // Neither refusal has touched the newer name.
    EXPECT_EQ(*store->meeting(id), newer);
}

TEST_F(SpeakerReviewEditingTest, YourNameChangedOrTheMeetingGoneRefuse) {
    const SpeakerReviewSnapshot shown = now();
    AppSettings settings = store->settings().get();
    settings.synced.yourName = "Sam";
    store->setSettings(settings);
    // The meeting itself is untouched: the user's own name is part of what the snapshot compares.
    EXPECT_EQ(refusal(editing->edit(Rename{key(0), "Ann"}, shown)), SpeakerReviewError::changed);
    SpeakerReviewSnapshot elsewhere = now();
    // Everything else in the snapshot is current, so the unknown meeting is the only reason left
    // to refuse.
    elsewhere.meetingID = UUID::random();
    EXPECT_EQ(refusal(editing->edit(Rename{key(0), "Ann"}, elsewhere)), SpeakerReviewError::missing);
}

TEST_F(SpeakerReviewEditingTest, WhileAnyMeetingIsWorkedOnNothingIsEdited) {
    EXPECT_FALSE(editing->blocked());
    // A random id: work on some other meeting blocks this one too.
    model->speakerAnalysisID.set(UUID::random());
    EXPECT_TRUE(editing->blocked());
    SpeakerReviewSnapshot elsewhere = now();
    elsewhere.meetingID = UUID::random();
    // Refused before the meeting is even looked up.
    EXPECT_EQ(refusal(editing->edit(Rename{key(0), "Ann"}, elsewhere)), SpeakerReviewError::busy);
    // Cleared first, so the backup alone has to account for the block below.
    model->speakerAnalysisID.set(std::nullopt);
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    EXPECT_TRUE(editing->blocked());
}

TEST(SpeakerReviewError, EachHasItsSentence) {
    // The sentences are compared word for word, so a change of wording must be made here too.
    EXPECT_EQ(message(SpeakerReviewError::changed),
              "Speaker information changed elsewhere. Review the latest groups and try again.");
    EXPECT_EQ(message(SpeakerReviewError::busy),
              "Finish recording or processing before changing speakers. You can still review the passages.");
}

}  // namespace
}  // namespace nolt
