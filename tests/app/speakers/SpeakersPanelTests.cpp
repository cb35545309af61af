// What the speakers section offers for a meeting: the find button, the running analysis, the
// uncertain count, the rows and their menus, the footnote; and the name editor as it opens.
#include "app/speakers/SpeakersPanel.h"

#include <gtest/gtest.h>

#include "app/speakers/PassageSpeakerTag.h"
#include "app/speakers/SpeakerNameEditor.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "core/speakers/MeetingSpeakers.h"

namespace nolt {
namespace {

// Builds the speakers section, the name editor and a passage's tag as plain values and compares
// their texts and flags, with no store or window involved. Most tests start from the meeting with
// two voices, change its analysis or its named speakers, and derive a roster from it. The roster
// must be derived after those changes, since the rows, counts and tags are read from it.
Meeting twoVoices() { return test::twoVoiceMeeting(); }

// Only the run, error, candidate, blocked and filter values of changes are used. Its meeting and
// roster are ignored: the panel is built from the meeting argument and a roster derived from it,
// so a caller may pass an empty roster.
SpeakersPanel panel(const Meeting& meeting,
                    SpeakersPanel::Inputs changes = {.meeting = Meeting(Timestamp(0)),
                                                     .roster = SpeakerRoster({}, {}, {}, {}, {}, {}, false)}) {
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt);
    return SpeakersPanel::build({.meeting = meeting,
                                 .roster = roster,
                                 .running = changes.running,
                                 .progress = changes.progress,
                                 .error = changes.error,
                                 .hasCandidates = changes.hasCandidates,
                                 .actionBlocked = changes.actionBlocked,
                                 .filter = changes.filter});
}

TEST(SpeakersPanel, CountTextsSayPassagesAndUnassignedOnes) {
    struct Case {
        std::int64_t passages;
        std::int64_t uncertain;
        std::string text;
    };
    // Unassigned passages come first, and a passage count of zero is left out beside them: 0 and 2
    // give "2 unassigned", while 0 and 0 still say "0 passages".
    for (const Case& row : std::vector<Case>{{1, 0, "1 passage"},
                                             {12, 0, "12 passages"},
                                             {0, 0, "0 passages"},
                                             {12, 2, "2 unassigned \u00B7 12 passages"},
                                             {0, 2, "2 unassigned"}}) {
        EXPECT_EQ(SpeakersPanel::countText({.passageCount = row.passages, .uncertainCount = row.uncertain}), row.text);
    }
}

TEST(SpeakersPanel, TheFindButtonFollowsTheAnalysesTheRecordingsAndTheRun) {
    Meeting fresh = twoVoices();
    fresh.speakerAnalyses.clear();
    const Meeting analysed = twoVoices();
    const Meeting& meeting = fresh;
    struct Case {
        // A reference, so the meetings above must outlive the table.
        const Meeting& meeting;
        bool candidates;
        bool blocked;
        bool running;
        bool shows;
        std::string title;
        bool enabled;
    };
    // The title depends only on whether an analysis exists. The button shows when no run is going
    // and there is either a recording to read or an earlier analysis. It is enabled when there is
    // a recording and nothing blocks it, whatever the run does: the last row is hidden and yet
    // enabled.
    for (const Case& row : std::vector<Case>{
             {meeting, true, false, false, true, "Find speakers", true},
             {meeting, true, true, false, true, "Find speakers", false},
             // No recording to read and nothing found before: no button.
             {meeting, false, false, false, false, "Find speakers", false},
             // Found before, recordings gone since: shown, disabled.
             {analysed, false, false, false, true, "Find again", false},
             {analysed, true, false, true, false, "Find again", true},
         }) {
        const SpeakersPanel shown = panel(row.meeting, {.meeting = row.meeting,
                                                        .roster = SpeakerRoster({}, {}, {}, {}, {}, {}, false),
                                                        .running = row.running,
                                                        .hasCandidates = row.candidates,
                                                        .actionBlocked = row.blocked});
        EXPECT_EQ(shown.showsFind, row.shows) << row.title;
        EXPECT_EQ(shown.findTitle, row.title);
        EXPECT_EQ(shown.findEnabled, row.enabled) << row.title;
        EXPECT_EQ(shown.running, row.running);
    }
}

TEST(SpeakersPanel, ARunShowsItsProgressOrFindingSpeakersBeforeTheFirst) {
    const Meeting meeting = twoVoices();
    const SpeakerRoster none({}, {}, {}, {}, {}, {}, false);
    SpeakersPanel shown = panel(meeting, {.meeting = meeting, .roster = none, .running = true});
    // A run that has not reported yet gets a standing message and no fraction, so the panel
    // doesn't claim a progress of zero.
    EXPECT_EQ(shown.progressMessage, "Finding speakers\u2026");
    EXPECT_FALSE(shown.fraction);
    shown = panel(meeting, {.meeting = meeting,
                            .roster = none,
                            .running = true,
                            .progress = SpeakerAnalysisProgress{.message = "Separating", .fraction = 0.5}});
    EXPECT_EQ(shown.progressMessage, "Separating");
    EXPECT_EQ(shown.fraction, 0.5);
}

TEST(SpeakersPanel, EachVoiceIsARowWithItsColourCountsAndMenu) {
    Meeting meeting = twoVoices();
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt);
    ASSERT_EQ(roster.speakers().size(), 2U);
    // The filter is set to the second speaker, so the two rows show both forms of the filter
    // entry.
    const SpeakersPanel shown = SpeakersPanel::build(
        {.meeting = meeting, .roster = roster, .hasCandidates = true, .filter = roster.speakers()[1].id});
    ASSERT_EQ(shown.rows.size(), 2U);
    const SpeakersPanel::Row& first = shown.rows[0];
    EXPECT_EQ(first.name, "Speaker 1");
    EXPECT_EQ(first.countText, "2 passages");
    // The name is wrapped in direction isolates, which keep a right-to-left name from reordering
    // the label.
    EXPECT_EQ(first.optionsLabel, "Options for \u2068Speaker 1\u2069");
    EXPECT_EQ(first.nameEntry, "Name\u2026");
    EXPECT_EQ(first.filterEntry, "Show only \u2068Speaker 1\u2069");
    // The pencil invites a name for a voice that has none; a named speaker's row goes without it.
    EXPECT_TRUE(first.showsPencil);
    EXPECT_EQ(first.colorIndex, 0);
    // A speaker is not offered as a target for itself, so two speakers leave one.
    EXPECT_EQ(first.mergeTargets, (std::vector<SpeakersPanel::Target>{{roster.speakers()[1].id, "Speaker 2"}}));
    EXPECT_FALSE(first.canSeparate);
    EXPECT_FALSE(first.canClearName);
    // On the row already filtered, the entry turns the filter off again.
    EXPECT_EQ(shown.rows[1].filterEntry, "Show all passages");
    EXPECT_TRUE(shown.rows[1].filtered);
    EXPECT_EQ(shown.rows[1].colorIndex, 1);
    EXPECT_EQ(shown.footnote, "Names stay with this meeting. Nolt never keeps voiceprints.");
    EXPECT_TRUE(shown.showsReview);
    EXPECT_FALSE(shown.uncertainText);
}

TEST(SpeakersPanel, ANamedMergedSpeakerCanBeSeparatedAndCleared) {
    Meeting meeting = twoVoices();
    const UUID recording = meeting.audio[0].id;
    // One person holds both voices. A voice key is "voice:", the recording's id and the speaker
    // label used in the analysis turns, and it must match exactly for the person to take over that
    // voice's passages.
    meeting.speakers = {
        MeetingSpeaker{.id = UUID::random(),
                       .name = "Priya",
                       .voices = {"voice:" + recording.text() + ":A", "voice:" + recording.text() + ":B"}}};
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt);
    const SpeakersPanel shown = SpeakersPanel::build({.meeting = meeting, .roster = roster, .hasCandidates = true});
    ASSERT_EQ(shown.rows.size(), 1U);
    EXPECT_EQ(shown.rows[0].name, "Priya");
    // The two passages of voice A and the one of voice B now count together.
    EXPECT_EQ(shown.rows[0].countText, "3 passages");
    // Separating needs more than one voice, and clearing needs a name; this row has both.
    EXPECT_TRUE(shown.rows[0].canSeparate);
    EXPECT_TRUE(shown.rows[0].canClearName);
    EXPECT_FALSE(shown.rows[0].showsPencil);
    // Everyone is in one row, so nobody is left to merge with.
    EXPECT_TRUE(shown.rows[0].mergeTargets.empty());
    // One speaker, but the meeting names someone.
    EXPECT_TRUE(shown.footnote);
}

TEST(SpeakersPanel, UncertainPassagesAreCountedAndThePaletteWrapsAtEight) {
    // Both voices speak from 4 to 7.5 seconds, so neither can be given the middle passage with
    // certainty. The turns are changed before the roster is derived, or it would still follow the
    // old ones.
    Meeting meeting = twoVoices();
    // The voices overlap across the middle passage.
    meeting.speakerAnalyses[0].turns = {{.speakerID = "A", .startSeconds = 0, .endSeconds = 7.5},
                                        {.speakerID = "B", .startSeconds = 4, .endSeconds = 12}};
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt);
    const SpeakersPanel shown = SpeakersPanel::build({.meeting = meeting, .roster = roster});
    ASSERT_TRUE(shown.uncertainText);
    // Only the start is compared, which leaves the count and the rest of the sentence open.
    EXPECT_TRUE(shown.uncertainText->starts_with("Speaker unassigned in "));

    std::vector<MeetingSpeaker> people;
    // Nine people are the fewest that show the wrap: indexes 0 to 7 have colours of their own, and
    // index 8 gets colour 0 again.
    for (int index = 0; index < 9; ++index)
        people.push_back({.id = UUID::random(), .name = "P" + std::to_string(index)});
    Meeting many(Timestamp(0));
    many.speakers = people;
    // Built directly from the named people, with no voices or passages; each of them still gets a
    // row.
    const SpeakerRoster nine({}, {}, {}, people, {}, std::nullopt, false);
    ASSERT_EQ(nine.speakers().size(), 9U);
    const SpeakersPanel wide = SpeakersPanel::build({.meeting = many, .roster = nine});
    EXPECT_EQ(wide.rows[8].colorIndex, 0);
    EXPECT_EQ(wide.rows[7].colorIndex, 7);
}

TEST(SpeakerNameEditor, OpensForTheSpeakerItNames) {
    // The form lists, in order, the title, the explanation, the field's label, the text it starts
    // with and the label of the clear button, which is empty when there is nothing to clear.
    struct Case {
        SpeakerRoster::Speaker speaker;
        std::optional<std::string> yourName;
        SpeakerNameEditor form;
    };
    const UUID record = UUID::random();
    const std::string other =
        "Every passage from this voice in this meeting takes the name. You can change it any time.";
    const std::string own = "Used for your microphone in every meeting, on your devices.";
    // The title uses the default label even when the voice has a name, so Priya's form still asks
    // about Speaker 2. The field starts empty for an unnamed speaker, and the first row shows that
    // the user's own name "Sam" is not offered for someone else. For the user, clearing depends on
    // having a name and not on a record in the meeting.
    for (const Case& row : std::vector<Case>{
             {{.name = "Speaker 2", .defaultLabel = "Speaker 2"}, "Sam", {"Who is Speaker 2?", other, "Name", "", {}}},
             {{.personID = record, .name = "Priya", .defaultLabel = "Speaker 2", .isNamed = true},
              std::nullopt,
              {"Who is Speaker 2?", other, "Name", "Priya", "Clear name"}},
             // Named without a record of this meeting (a track's label): nothing to clear.
             {{.name = "Room", .defaultLabel = "Speaker 1", .isNamed = true},
              std::nullopt,
              {"Who is Speaker 1?", other, "Name", "Room", {}}},
             {{.name = "Sam", .defaultLabel = "You", .isNamed = true, .isYou = true},
              "Sam",
              {"Your name", own, "Your name", "Sam", "Use \u201CYou\u201D"}},
             {{.name = "You", .defaultLabel = "You", .isYou = true},
              std::nullopt,
              {"Your name", own, "Your name", "", {}}},
         }) {
        EXPECT_EQ(SpeakerNameEditor::open(row.speaker, row.yourName), row.form) << row.speaker.name;
    }
}

}  // namespace
}  // namespace nolt

namespace nolt {
namespace {

TEST(PassageSpeakerTag, APassageWithoutAnAttributionNamesItsSourceAndAsks) {
    // An empty roster attributes the passage to nobody, so the tag falls back to the kind of
    // recording it came from.
    const SpeakerRoster empty({}, {}, {}, {}, {}, std::nullopt, false);
    const TranscriptSegment passage{.source = AudioArtifact::Source::microphone, .text = "Hi"};
    const PassageSpeakerTag tag = PassageSpeakerTag::of(passage, empty);
    EXPECT_EQ(tag.text, "Microphone");
    // The accessible name says that the speaker is unknown, which the visible "Microphone" alone
    // would not.
    EXPECT_EQ(tag.accessibleName, "Speaker unknown");
    EXPECT_EQ(tag.help, "Choose who said this passage.");
    EXPECT_FALSE(tag.colorIndex);
    EXPECT_FALSE(tag.manual);
}

TEST(PassageSpeakerTag, ACertainVoiceTakesItsColourAndTheUncertainOneItsReason) {
    Meeting meeting = twoVoices();
    // The voices overlap across the middle passage.
    meeting.speakerAnalyses[0].turns = {{.speakerID = "A", .startSeconds = 0, .endSeconds = 7.5},
                                        {.speakerID = "B", .startSeconds = 4, .endSeconds = 12}};
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt);
    const PassageSpeakerTag first = PassageSpeakerTag::of(meeting.transcriptSegments[0], roster);
    EXPECT_EQ(first.text, "Speaker 1");
    EXPECT_EQ(first.colorIndex, 0);
    EXPECT_EQ(first.help, "Click to move just this passage to another speaker.");
    // The chosen id is the roster's id for the speaker, so the tag and the roster agree on who is
    // current.
    EXPECT_EQ(first.chosenID, roster.speakers()[0].id);
    const PassageSpeakerTag middle = PassageSpeakerTag::of(meeting.transcriptSegments[1], roster);
    EXPECT_TRUE(middle.uncertain);
    // An uncertain passage has no current speaker, so none is marked as chosen.
    EXPECT_FALSE(middle.chosenID);
    // The reason stands between a fixed start and a fixed end. Only those two are compared, so its
    // wording may change without touching this test.
    EXPECT_TRUE(middle.help.starts_with("Speaker uncertain. "));
    EXPECT_TRUE(middle.help.ends_with(" It stays unnamed in notes and exports until you choose who said it."));
}

}  // namespace
}  // namespace nolt
