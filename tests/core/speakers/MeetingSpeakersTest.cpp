// A meeting's roster and the three operations that change its speaker data: an edit, a fresh
// analysis that carries names over to the new voice numbering, and the clean-up after
// recordings were removed.
#include "core/speakers/MeetingSpeakers.h"
#include "core/speakers/SpeakerRosterEdit.h"
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::analysisOf;
using test::kMicrophone;
using test::kSystem;
using test::numbered;
using test::recordingOf;
using test::segmentOf;
using test::voiceOf;

// Fixed ids instead of random ones, so the expected lists can be written out literally.
const UUID kDana = numbered(0xC1);
const UUID kEli = numbered(0xC2);

// A meeting with one microphone and one call recording. The meeting holds copies, so changing mic
// or call afterwards does not change the meeting; they serve as handles for making passages.
struct Fixture {
    Meeting meeting;
    AudioArtifact mic = recordingOf(kMicrophone, "microphone");
    AudioArtifact call = recordingOf(kSystem, "system");

    Fixture() { meeting.audio = {mic, call}; }

    // Returns the id by value, so it outlives any growth of the segment list. The passage has no
    // speaker of its own; who spoke has to come from the recording, an analysis or a choice made
    // by hand.
    UUID passage(const AudioArtifact& recording, double start, double end, std::string text = "words") {
        meeting.transcriptSegments.push_back(segmentOf(recording, start, end, std::move(text)));
        return meeting.transcriptSegments.back().id;
    }
};

// Runs through all capture modes, so a newly added mode is held to the "you" branch unless this
// test is changed.
TEST(MeetingSpeakersTest, RosterTreatsTheMicrophoneAsMixedOnlyForAnotherDevice) {
    for (const MeetingCaptureMode mode : MeetingCaptureMode::all()) {
        Fixture f;
        f.meeting.captureMode = mode;
        const UUID spoken = f.passage(f.mic, 0, 5);
        // The name passed in becomes the label of "you"; the id itself stays the same.
        const SpeakerRoster roster = MeetingSpeakers::speakerRoster(f.meeting, "Dana");
        const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(spoken);
        ASSERT_TRUE(attribution);
        if (mode == MeetingCaptureMode::otherDevice) {
            // Here the roster offers only a likely speaker, since the one microphone may have
            // picked up several people.
            EXPECT_EQ(attribution->likelySpeakerID(), "room");
        } else {
            EXPECT_EQ(attribution->speakerID(), "you");
            EXPECT_EQ(attribution->label(), "Dana");
        }
    }
}

// Three passages get their names by three routes: the recording's label, an analysed voice held by
// a stored speaker, and a choice made by hand.
TEST(MeetingSpeakersTest, RosterReadsEveryStoredSpeakerInput) {
    Fixture f;
    AudioArtifact desk = recordingOf(numbered(0xA3), "imported", "Desk");
    // Set before the recording is copied into the meeting; afterwards it would not reach the
    // meeting's copy.
    desk.removedAt = Timestamp(5);
    f.meeting.audio.push_back(desk);
    const UUID onDesk = f.passage(desk, 0, 10);
    const UUID onCall = f.passage(f.call, 0, 10);
    // Lies from 10 to 20 seconds, after the only analysed turn has ended at 10, and Eli holds no
    // voice. The name can therefore come only from the assignment.
    const UUID chosen = f.passage(f.call, 10, 20);
    f.meeting.speakerAnalyses = {analysisOf(kSystem, {{"S1", 0, 10, 0.5f}})};
    f.meeting.speakers = {{kDana, "Dana", {voiceOf(kSystem, "S1")}}, {kEli, "Eli", {}}};
    f.meeting.speakerAssignments = {{chosen, kEli, Timestamp(3)}};
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(f.meeting, std::nullopt);
    EXPECT_EQ(roster.name(onDesk), "Desk") << "a removed recording still labels its passages";
    EXPECT_EQ(roster.name(onCall), "Dana");
    EXPECT_EQ(roster.name(chosen), "Eli");
    EXPECT_TRUE(roster.attribution(chosen)->isManual());
}

// The edit receives the meeting's own lists by reference and runs exactly once, so what it changes
// is there when the call returns.
TEST(MeetingSpeakersTest, EditSpeakersRunsTheEditOnTheMeetingsLists) {
    Fixture f;
    const UUID spoken = f.passage(f.call, 0, 10);
    const SpeakerRoster before = MeetingSpeakers::speakerRoster(f.meeting, std::nullopt);
    // Copied out of the roster taken before the edit. With no analysis of the call, its passage
    // falls to the built-in speaker "others".
    const SpeakerRoster::Speaker them = *before.speaker("others");
    int calls = 0;
    MeetingSpeakers::editSpeakers(f.meeting, [&](auto& people, auto& assignments) {
        ++calls;
        // Adds the new person first, which is why the assignment below points at speakers[0] and
        // the renamed one is speakers[1].
        SpeakerRosterEdit::assignToNewSpeaker(spoken, "Ana", Timestamp(9), people, assignments);
        SpeakerRosterEdit::rename(them, "The client", people, assignments);
    });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(f.meeting.speakers.size(), 2u);
    // The built-in speaker had no stored entry, so renaming it creates one that holds its voice.
    EXPECT_EQ(f.meeting.speakers[1].voices, std::vector<std::string>{"others"});
    EXPECT_EQ(f.meeting.speakerAssignments,
              (std::vector<SpeakerAssignment>{{spoken, f.meeting.speakers[0].id, Timestamp(9)}}));
    // The passage is on the call, whose "others" voice now has a stored speaker too, but the
    // choice made by hand wins.
    EXPECT_EQ(MeetingSpeakers::speakerRoster(f.meeting, std::nullopt).name(spoken), "Ana");
}

// Names follow old voices to new ones; the table gives the old analysis, the new one, the voices
// of the stored speakers before and after.
TEST(MeetingSpeakersTest, ReplacingAnAnalysisCarriesNamesToTheNewVoices) {
    // Stored speakers refer to an analysed voice by recording and voice together, so S1 of the
    // call and S1 of the microphone are different voices.
    const std::string s1 = voiceOf(kSystem, "S1");
    const std::string s2 = voiceOf(kSystem, "S2");
    struct Case {
        std::string name;
        // Each turn is a voice with its start and end in seconds. A voice may have several turns,
        // and their overlaps are added up.
        std::vector<SpeakerTurn> oldTurns;
        std::vector<SpeakerTurn> newTurns;
        std::vector<MeetingSpeaker> before;
        std::vector<MeetingSpeaker> after;
    };
    // An old voice follows a new one that covers at least half of its speaking time. In the second
    // case S1 speaks 40 seconds and S2 covers 10 + 10 of them, which is just enough; 15 of 40 is
    // not. A new voice goes to one old voice at most, larger overlap first: A shares 10 seconds
    // with X and B only 6, so B must find another voice or be dropped. Voices that come from no
    // analysis, such as "you" and "others", stay as they are.
    const std::vector<Case> cases = {
        {"25 of 40 seconds covered: the voice follows",
         {{"S1", 0, 40}},
         {{"S3", 0, 15}, {"S2", 15, 40}},
         {{kDana, "Dana", {"you", s1}}},
         {{kDana, "Dana", {"you", s2}}}},
        {"exactly half covered: the voice follows",
         {{"S1", 0, 20}, {"S1", 30, 50}},
         {{"S2", 10, 20}, {"S2", 30, 40}, {"S3", 0, 10}, {"S3", 40, 50}},
         {{kDana, "Dana", {s1}}},
         {{kDana, "Dana", {s2}}}},
        {"15 of 40 seconds covered: the voice is dropped, the name stays",
         {{"S1", 0, 40}},
         {{"S2", 25, 40}, {"S3", 0, 14}},
         {{kDana, "Dana", {s1, "others"}}},
         {{kDana, "Dana", {"others"}}}},
        {"the larger overlap takes a shared new voice; the other voice is dropped",
         {{"A", 0, 10}, {"B", 20, 26}},
         {{"X", 0, 30}},
         {{kDana, "Dana", {voiceOf(kSystem, "B")}}, {kEli, "Eli", {voiceOf(kSystem, "A")}}},
         {{kDana, "Dana", {}}, {kEli, "Eli", {voiceOf(kSystem, "X")}}}},
        {"the other voice takes a new voice still free",
         {{"A", 0, 10}, {"B", 20, 26}},
         {{"X", 0, 30}, {"Y", 20, 26}},
         {{kDana, "Dana", {voiceOf(kSystem, "B")}}, {kEli, "Eli", {voiceOf(kSystem, "A")}}},
         {{kDana, "Dana", {voiceOf(kSystem, "Y")}}, {kEli, "Eli", {voiceOf(kSystem, "X")}}}},
        {"equal overlaps: the smaller old id wins",
         {{"B", 10, 20}, {"A", 0, 10}},
         {{"X", 0, 20}},
         {{kDana, "Dana", {voiceOf(kSystem, "B")}}, {kEli, "Eli", {voiceOf(kSystem, "A")}}},
         {{kDana, "Dana", {}}, {kEli, "Eli", {voiceOf(kSystem, "X")}}}},
        {"voices swap numbers one to one",
         {{"S1", 0, 10}, {"S2", 10, 20}},
         {{"S2", 0, 10}, {"S1", 10, 20}},
         {{kDana, std::nullopt, {s1, s2}}},
         {{kDana, std::nullopt, {s2, s1}}}},
        {"a silent old voice matches nothing",
         {{"S1", 5, 5}},
         {{"S1", 0, 10}},
         {{kDana, "Dana", {s1}}},
         {{kDana, "Dana", {}}}},
        {"unnamed speakers left with one voice are pruned",
         {{"S1", 0, 10}, {"S9", 10, 20}},
         {{"S1", 0, 10}},
         {{kDana, std::nullopt, {s1, voiceOf(kSystem, "S9")}}, {kEli, " ", {voiceOf(kMicrophone, "S1"), s1}}},
         {{kEli, " ", {voiceOf(kMicrophone, "S1"), s1}}}},
    };
    // In the swap case both voices must change in one step. Renaming S1 to S2 and then S2 to S1
    // would leave the speaker with the same voice twice.
    for (const Case& c : cases) {
        Fixture f;
        f.meeting.speakerAnalyses = {analysisOf(kSystem, c.oldTurns)};
        f.meeting.speakers = c.before;
        MeetingSpeakers::replaceSpeakerAnalysis(f.meeting, analysisOf(kSystem, c.newTurns));
        // A named speaker stays even with no voices left, so the name can be given again. In the
        // last case S9 matches nothing, which leaves unnamed Dana with a single voice and removes
        // her, while Eli still has two and stays.
        EXPECT_EQ(f.meeting.speakers, c.after) << c.name;
        ASSERT_EQ(f.meeting.speakerAnalyses.size(), 1u) << c.name;
        // The new turns are stored with their own numbering; it is the speakers' voices that are
        // rewritten to fit it.
        EXPECT_EQ(f.meeting.speakerAnalyses[0].turns, c.newTurns) << c.name;
    }
}

// Two meetings with leftovers to prune: the first has an earlier analysis of the call, the second
// has none.
TEST(MeetingSpeakersTest, ReplacingKeepsOtherAnalysesAndPrunesOnlyAfterAnEarlierOne) {
    Fixture f;
    const UUID spoken = f.passage(f.call, 0, 10);
    const SpeakerAnalysis micAnalysis = analysisOf(kMicrophone, {{"S1", 0, 5}});
    const SpeakerAnalysis first = analysisOf(kSystem, {{"S1", 0, 10}});
    // Two analyses of the same recording, one of them without turns. Both give way to the fresh
    // one, which goes to the end of the list.
    f.meeting.speakerAnalyses = {first, micAnalysis, analysisOf(kSystem, {})};
    f.meeting.speakers = {{kDana, std::nullopt, {voiceOf(kMicrophone, "S1")}}};
    // The first choice names a passage the meeting does not have, the second a real one. The
    // second survives although no stored speaker has Eli's id.
    f.meeting.speakerAssignments = {{numbered(0x77), kDana, std::nullopt}, {spoken, kEli, std::nullopt}};
    const SpeakerAnalysis fresh = analysisOf(kSystem, {{"S4", 0, 10}});
    MeetingSpeakers::replaceSpeakerAnalysis(f.meeting, fresh);
    EXPECT_EQ(f.meeting.speakerAnalyses, (std::vector<SpeakerAnalysis>{micAnalysis, fresh}));
    EXPECT_TRUE(f.meeting.speakers.empty()) << "the choice of a passage gone no longer keeps Dana";
    EXPECT_EQ(f.meeting.speakerAssignments, (std::vector<SpeakerAssignment>{{spoken, kEli, std::nullopt}}));

    // The same kind of leftover, an unnamed speaker with one voice and a choice for a missing
    // passage, now has to stay.
    Fixture untouched;
    untouched.meeting.speakers = {{kDana, std::nullopt, {"others"}}};
    untouched.meeting.speakerAssignments = {{numbered(0x77), kDana, std::nullopt}};
    // A full copy taken before the call, so the comparison does not look at lists the call may
    // have changed.
    const Meeting before = untouched.meeting;
    MeetingSpeakers::replaceSpeakerAnalysis(untouched.meeting, fresh);
    EXPECT_EQ(untouched.meeting.speakers, before.speakers) << "no earlier analysis: nothing is pruned";
    EXPECT_EQ(untouched.meeting.speakerAssignments, before.speakerAssignments);
    EXPECT_EQ(untouched.meeting.speakerAnalyses, std::vector<SpeakerAnalysis>{fresh});
}

// Stricter than replacing an analysis: a speaker who loses the last voice here goes even with a
// name, unless a choice for an existing passage still points to them.
TEST(MeetingSpeakersTest, RemovingRecordingsDropsTheirVoicesAndTheSpeakersOnlyTheyHeld) {
    Fixture f;
    const UUID kept = f.passage(f.mic, 0, 10);
    const UUID cy = numbered(0xC3);
    const UUID fay = numbered(0xC4);
    f.meeting.speakers = {
        {kDana, "Dana", {"others", voiceOf(kSystem, "S1")}},  // only the removed call: goes, named or not
        {kEli, "Eli", {voiceOf(kSystem, "S2"), voiceOf(kMicrophone, "S1")}},  // keeps its microphone voice
        {cy, "Cy", {"others"}},                                               // chosen for a passage that stays
        {fay, std::nullopt, {}},                                              // no voices and no choice left
    };
    // Cy's choice is for the microphone passage, which stays. Fay's is for a passage that does not
    // exist, so it is dropped and no longer keeps her.
    f.meeting.speakerAssignments = {{kept, cy, Timestamp(1)}, {numbered(0x55), fay, Timestamp(1)}};
    MeetingSpeakers::removeSpeakers(f.meeting, {kSystem});
    // Cy is left with no voices at all; the choice alone holds the entry, and without the entry
    // the passage would lose its name.
    EXPECT_EQ(f.meeting.speakers,
              (std::vector<MeetingSpeaker>{{kEli, "Eli", {voiceOf(kMicrophone, "S1")}}, {cy, "Cy", {}}}));
    EXPECT_EQ(f.meeting.speakerAssignments, (std::vector<SpeakerAssignment>{{kept, cy, Timestamp(1)}}));

    Fixture none;
    none.passage(none.mic, 0, 10);
    none.meeting.speakers = {{kDana, std::nullopt, {"others", voiceOf(kMicrophone, "S1"), voiceOf(kMicrophone, "S2")}},
                             {kEli, "Eli", {"others", "you"}}};
    none.meeting.speakerAssignments = {{numbered(0x55), kDana, Timestamp(1)}};
    // The clean-up runs even with no recording to remove. Neither meeting has a passage on the
    // call, and "others" goes in both; "you" stays here, where the microphone has a passage.
    MeetingSpeakers::removeSpeakers(none.meeting, {});
    EXPECT_EQ(
        none.meeting.speakers,
        (std::vector<MeetingSpeaker>{{kDana, std::nullopt, {voiceOf(kMicrophone, "S1"), voiceOf(kMicrophone, "S2")}},
                                     {kEli, "Eli", {"you"}}}));
    // Dana keeps her place through her two microphone voices, not through this choice, whose
    // passage does not exist.
    EXPECT_TRUE(none.meeting.speakerAssignments.empty());
}

}  // namespace
}  // namespace nolt
