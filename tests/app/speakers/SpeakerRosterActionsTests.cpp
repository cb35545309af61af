// The quick speaker edits on a stored meeting, and the person's own name.
#include "app/speakers/SpeakerRosterActions.h"

#include "app/pipeline/PipelineStore.h"
#include "core/speakers/MeetingSpeakers.h"

namespace nolt {
namespace {

// Runs each quick edit against a stored meeting and then reads that meeting, or the synced
// settings, back from the store. The meeting has one speaker, Ada, with two voices, and one
// passage assigned to nobody. The edits take a roster speaker, a passage id and the meeting's id,
// and find the meeting in the store by that id. A name goes to the speaker's record when there is
// one, and to the settings when the speaker is the user without a record.
class SpeakerRosterActionsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        roster = std::make_unique<SpeakerRosterActions>(*store, loop.clock());
        Meeting meeting(Timestamp(0));
        meeting.speakers = {MeetingSpeaker{.id = UUID::random(), .name = "Ada", .voices = {"voice:1", "voice:2"}}};
        meeting.transcriptSegments = {TranscriptSegment{.text = "Hello."}};
        // The passage's id is taken before the meeting is moved into the store.
        passage = meeting.transcriptSegments[0].id;
        id = add(std::move(meeting));
    }
    // Builds the roster entry by hand, with the id of the stored record. The name stays "Ada" even
    // after a rename, so the edits that use it have to find the record by personID.
    SpeakerRoster::Speaker ada() {
        const MeetingSpeaker& stored = this->stored(id).speakers.at(0);
        return {.id = "person:" + stored.id.text(), .personID = stored.id, .name = "Ada"};
    }

    std::unique_ptr<SpeakerRosterActions> roster;
    UUID passage;
    UUID id;
};

TEST_F(SpeakerRosterActionsTest, NamesAreTrimmedCutToEightyCharactersAndABlankOneIsRemoved) {
    roster->rename(ada(), std::string(100, 'n'), id);
    // 100 characters go in and the first 80 stay.
    EXPECT_EQ(stored(id).speakers.at(0).name, std::string(80, 'n'));
    roster->rename(ada(), " \n ", id);
    ASSERT_EQ(stored(id).speakers.size(), 1U);  // two voices keep it
    // Only the name goes. The record still ties two voices together, and dropping it would split
    // them.
    EXPECT_FALSE(stored(id).speakers[0].name);
}

TEST_F(SpeakerRosterActionsTest, MergingASpeakerIntoItselfLeavesTheMeetingUnchanged) {
    // A full copy, so the comparison covers the whole meeting and not just its speakers.
    const Meeting before = stored(id);
    roster->merge(ada(), ada(), id);
    EXPECT_EQ(stored(id), before);
}

TEST_F(SpeakerRosterActionsTest, APassageMovedToANewSpeakerAndBackHasOneChoice) {
    roster->assignToNewSpeaker(passage, "Bo", id);
    ASSERT_EQ(stored(id).speakers.size(), 2U);
    EXPECT_EQ(stored(id).speakers[1].name, "Bo");
    ASSERT_EQ(stored(id).speakerAssignments.size(), 1U);
    EXPECT_EQ(stored(id).speakerAssignments[0].speakerID, stored(id).speakers[1].id);
    // The time comes from the clock handed to the actions, so it can be compared exactly.
    EXPECT_EQ(stored(id).speakerAssignments[0].assignedAt, loop.clock().now());
    roster->assign(passage, ada(), id);
    // A second choice for the same passage replaces the first; there is never one assignment for
    // Bo and another for Ada.
    ASSERT_EQ(stored(id).speakerAssignments.size(), 1U);
    EXPECT_EQ(stored(id).speakerAssignments[0].speakerID, stored(id).speakers[0].id);
    roster->clearAssignment(passage, id);
    EXPECT_TRUE(stored(id).speakerAssignments.empty());
}

TEST_F(SpeakerRosterActionsTest, TheNameEditorRenamesThePersonEverywhereOnlyWithoutARecordHere) {
    // No personID, so this meeting has no record to rename and the name goes to the settings, for
    // every meeting.
    const SpeakerRoster::Speaker you{.id = "track:mic", .name = "You", .isYou = true};
    roster->saveName(you, "  Sam ", id);
    EXPECT_EQ(store->settings().get().synced.yourName, "Sam");
    EXPECT_EQ(stored(id).speakers.size(), 1U);
    // A blank name clears the setting; it does not store an empty one.
    roster->saveName(you, " ", id);
    EXPECT_FALSE(store->settings().get().synced.yourName);

    SpeakerRoster::Speaker recorded = ada();
    // With both a record and isYou, the record wins: the name changes in this meeting and the
    // settings stay untouched.
    recorded.isYou = true;
    roster->saveName(recorded, "Ada Lovelace", id);
    EXPECT_EQ(stored(id).speakers.at(0).name, "Ada Lovelace");
    EXPECT_FALSE(store->settings().get().synced.yourName);
}

TEST_F(SpeakerRosterActionsTest, APassageTypedToANameJoinsTheSpeakerWithItInAnyCase) {
    // The local roster hides the fixture's stored(), so the calls in this test need this->.
    const SpeakerRoster stored = MeetingSpeakers::speakerRoster(this->stored(id), std::nullopt);
    roster->assignToName(passage, "  ADA ", stored, id);
    // "  ADA " matches Ada after trimming and ignoring case, so no second speaker appears.
    ASSERT_EQ(this->stored(id).speakers.size(), 1U);
    ASSERT_EQ(this->stored(id).speakerAssignments.size(), 1U);
    roster->assignToName(passage, " ", stored, id);
    // A blank name is ignored: the passage keeps the assignment it has.
    EXPECT_EQ(this->stored(id).speakerAssignments.size(), 1U);
    // No speaker in the roster is called Bo, so one is created.
    roster->assignToName(passage, "Bo", stored, id);
    EXPECT_EQ(this->stored(id).speakers.back().name, "Bo");
}

TEST_F(SpeakerRosterActionsTest, AnEditOfAMeetingNotInTheStoreDoesNothing) {
    const MeetingList before = store->meetings().get();
    // The random id matches no stored meeting, and the edit must not create one.
    roster->assignToNewSpeaker(passage, "Bo", UUID::random());
    EXPECT_EQ(store->meetings().get(), before);
}

TEST_F(SpeakerRosterActionsTest, YourNameIsCleanedAndBlankClearsIt) {
    roster->setYourName("  Grace Hopper \n");
    EXPECT_EQ(store->settings().get().synced.yourName, "Grace Hopper");
    roster->setYourName(" \t ");
    EXPECT_FALSE(store->settings().get().synced.yourName);
    // A name is set first so that the empty optional has something to clear.
    roster->setYourName("G");
    roster->setYourName(std::nullopt);
    EXPECT_FALSE(store->settings().get().synced.yourName);
}

}  // namespace
}  // namespace nolt
