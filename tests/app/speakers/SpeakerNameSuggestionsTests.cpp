// The names offered when naming a speaker, over meetings built for each case, with Nolt's own
// name tagger; and that tagger's chunks as a table.
#include "app/speakers/SpeakerNameSuggestions.h"

#include <gtest/gtest.h>

#include "app/speakers/CapitalizedNameTagger.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "core/speakers/MeetingSpeakers.h"

namespace nolt {
namespace {

using NameKind = TaggedName::Kind;

// One row of the tagger's table: a text and the names expected from it, in the order they stand in
// the text. No chunks means that the text holds no name.
struct TaggerCase {
    std::string text;
    std::vector<TaggedName> chunks;
};

class CapitalizedNameTaggerTest : public ::testing::TestWithParam<TaggerCase> {};

TEST_P(CapitalizedNameTaggerTest, FindsTheNamesOfAText) {
    // Compares the names, their kinds and their order at once.
    EXPECT_EQ(CapitalizedNameTagger().tagged(GetParam().text), GetParam().chunks);
}

// The rows also fix the kind: Paris after "in" and Zürich after "at" are places, while the other
// names are persons. A hyphen keeps Jean-Luc in one piece.
INSTANTIATE_TEST_SUITE_P(
    Texts, CapitalizedNameTaggerTest,
    ::testing::Values(
        TaggerCase{"", {}}, TaggerCase{"nothing to see here.", {}},
        TaggerCase{"I asked Dana Smith, then Lee.", {{"Dana Smith", NameKind::person}, {"Lee", NameKind::person}}},
        // A sentence's common first word is no name; an uncommon one is.
        TaggerCase{"The plan works. Priya agrees.", {{"Priya", NameKind::person}}},
        TaggerCase{"I'm Sarah and I live in Paris.", {{"Sarah", NameKind::person}, {"Paris", NameKind::place}}},
        TaggerCase{"Ask Jean-Luc at Zürich", {{"Jean-Luc", NameKind::person}, {"Zürich", NameKind::place}}},
        // Punctuation ends a name; one letter is none.
        TaggerCase{"Anna, Bo: I said A.", {{"Anna", NameKind::person}, {"Bo", NameKind::person}}}));

class SpeakerNameSuggestionsTest : public ::testing::Test {
protected:
    // Builds the roster from the meeting and asks for suggestions as the named speaker's row
    // would. No index means that no particular speaker is being named; an index beyond the roster
    // throws.
    std::vector<SpeakerNameSuggestion> suggest(const Meeting& meeting, std::optional<std::size_t> speakerIndex,
                                               std::optional<std::string> yourName = std::nullopt,
                                               std::size_t limit = 6) {
        // The view points into this function's own copy of the name, which lives until the return.
        const SpeakerRoster roster = MeetingSpeakers::speakerRoster(
            meeting, yourName ? std::optional<std::string_view>(*yourName) : std::nullopt);
        // Points into `roster`, so it must not be kept beyond this call.
        const SpeakerRoster::Speaker* speaker = speakerIndex ? &roster.speakers().at(*speakerIndex) : nullptr;
        return SpeakerNameSuggestions::suggestions(speaker, meeting, roster, yourName, limit, tagger);
    }
    // Replaces the texts of the first passages and leaves the rest alone. There is no bounds
    // check: pass no more texts than the meeting has passages.
    static Meeting withTexts(std::vector<std::string> texts) {
        Meeting meeting = test::twoVoiceMeeting();
        for (std::size_t index = 0; index < texts.size(); ++index)
            meeting.transcriptSegments[index].text = texts[index];
        return meeting;
    }

    CapitalizedNameTagger tagger;
};

TEST_F(SpeakerNameSuggestionsTest, AnEmptyMeetingOffersNothingAndALimitCuts) {
    EXPECT_TRUE(suggest(Meeting(Timestamp(0)), std::nullopt).empty());
    // Three different names, so a limit of 0 gives none, 2 gives two, and the default of 6 leaves
    // all three.
    const Meeting meeting = withTexts({"Ask Priya.", "Ask Omar.", "Ask Lena."});
    EXPECT_TRUE(suggest(meeting, 0, std::nullopt, 0).empty());
    EXPECT_EQ(suggest(meeting, 0, std::nullopt, 2).size(), 2U);
    EXPECT_EQ(suggest(meeting, 0).size(), 3U);
}

TEST_F(SpeakerNameSuggestionsTest, MentionsAreCountedAndExpandedToAnInvitedFullName) {
    // Dana is mentioned three times, yet appears once below: the invited "Dana Smith" takes over
    // the short name, and the invitation is given as the reason.
    Meeting meeting = withTexts({"Dana said so. Ask Dana.", "Dana agrees, and Omar too.", "words"});
    meeting.attendees.push_back({.name = "Dana Smith", .email = "dana@example.org"});
    // With no name given, the part of the address before the @ is offered. Invited people come
    // before those only mentioned.
    meeting.attendees.push_back({.email = "jdoe@example.org"});
    const std::vector<SpeakerNameSuggestion> offered = suggest(meeting, 0);
    EXPECT_EQ(offered, (std::vector<SpeakerNameSuggestion>{{"Dana Smith", "In the calendar invite"},
                                                           {"jdoe", "Invited (only their email address is known)"},
                                                           {"Omar", "Mentioned in this meeting"}}));
}

TEST_F(SpeakerNameSuggestionsTest, TheSpeakerIntroducingThemselfComesFirst) {
    // Sarah is seen as a person elsewhere in the meeting, so her introduction counts.
    Meeting meeting = withTexts({"Hi, I'm Sarah Today.", "Thanks Sarah. Ask Lee, then Lee again.", "It's Monday."});
    const std::vector<SpeakerNameSuggestion> offered = suggest(meeting, 0);
    ASSERT_GE(offered.size(), 2U);
    EXPECT_EQ(offered[0], (SpeakerNameSuggestion{"Sarah", "Introduced themselves in a passage"}));
    EXPECT_EQ(offered[1], (SpeakerNameSuggestion{"Lee", "Mentioned 2 times in this meeting"}));
    // The other voice did not introduce itself: Sarah is only mentioned.
    EXPECT_EQ(suggest(meeting, 1).at(0), (SpeakerNameSuggestion{"Sarah", "Mentioned 2 times in this meeting"}));
}

TEST_F(SpeakerNameSuggestionsTest, TakenNamesLowercaseWordsAndTheOwnNameAreNeverOffered) {
    // Each name but Omar has its own reason to drop out: Mark also occurs as the plain word
    // "mark", Priya is already a speaker, and Tess is the user's own name.
    Meeting meeting = withTexts({"Ask Mark and Priya.", "We mark it. Ask Omar.", "Ask Tess."});
    // Other case and outer spaces on purpose: the name must still count as taken.
    meeting.speakers.push_back(MeetingSpeaker{.name = " priya ", .voices = {"B"}});
    const std::vector<SpeakerNameSuggestion> offered = suggest(meeting, 0, "Tess");
    EXPECT_EQ(offered, (std::vector<SpeakerNameSuggestion>{{"Omar", "Mentioned in this meeting"}}));
}

TEST_F(SpeakerNameSuggestionsTest, TrackLabelsCountOnlyForOneVoiceRecordings) {
    Meeting meeting = test::twoVoiceMeeting();
    // The spaces are there to be trimmed: "Studio B" is offered. While the analysis hears two
    // voices on the track, its label can name neither.
    meeting.audio[0].label = "  Studio B ";
    EXPECT_TRUE(suggest(meeting, 0).empty());
    // Without the analysis the track's one speaker carries the label: offered when naming it.
    meeting.speakerAnalyses.clear();
    EXPECT_EQ(suggest(meeting, 0), (std::vector<SpeakerNameSuggestion>{{"Studio B", "Imported track label"}}));
    meeting.audio[0].source = AudioArtifact::Source::system;
    EXPECT_TRUE(suggest(meeting, std::nullopt).empty());
}

}  // namespace
}  // namespace nolt
