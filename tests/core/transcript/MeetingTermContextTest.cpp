#include "core/transcript/MeetingTermContext.h"

#include "TranscriptTestSupport.h"
#include "core/transcript/MeetingPassages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nolt {
namespace {

using namespace MeetingTermContext;
using test::passage;
using test::recording;

const Timestamp kNoteAt(800'000'000);

class MeetingTermContextTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("LC_ALL", "en_US.UTF-8", 1); }
    void TearDown() override { ::unsetenv("LC_ALL"); }

    AudioArtifact mic = recording(AudioArtifact::Source::microphone);
    Meeting meeting = test::meetingWith({mic});

    // Appends a passage from `start` to `end` seconds and returns its identifier.
    UUID add(double start, double end, std::string text) {
        meeting.transcriptSegments.push_back(passage(mic, start, end, std::move(text)));
        return meeting.transcriptSegments.back().id;
    }
    const TranscriptSegment& segment(const UUID& id) const {
        return *std::find_if(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                             [&](const TranscriptSegment& s) { return s.id == id; });
    }
    // A passage edited from `before` to `after`.
    UUID edited(double start, double end, const std::string& before, const std::string& after) {
        const UUID id = add(start, end, before);
        EXPECT_TRUE(MeetingPassages::acceptPassageText(meeting, after, id, "manual", kNoteAt));
        return id;
    }
    std::optional<std::string> proposed(const UUID& id) const {
        const auto found = suggestion(segment(id), meeting);
        return found ? std::optional(found->proposedText) : std::nullopt;
    }
};

TEST_F(MeetingTermContextTest, AcceptsOnlyTermsOfTheTermShape) {
    struct Case {
        std::string term;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"A", false},
        {"AB", true},
        {std::string(80, 'x'), true},
        {std::string(81, 'x'), false},
        {"one two three four", true},
        {"one two three four five", false},
        {"two  spaces", false},
        {"-leading", false},
        {"co-op", true},
        {"O'Neil", true},
        {"O\u2019Neil", false},  // a typographic apostrophe
        {"ana@example.com", false},
        {"https://nolt", false},
        {"Cafe\u0301", false},  // a separate combining accent is no letter
        {"Caf\u00E9", true},
        {"  R2D2\n", true},  // trimmed first
        {"R2D2!", false},
    };
    for (const Case& c : cases) {
        Meeting fresh = meeting;
        EXPECT_EQ(recordNote(c.term, "Spelled", 1, fresh, kNoteAt), c.accepted) << c.term;
        EXPECT_EQ(recordNote("Heard", c.term, 1, fresh, kNoteAt), c.accepted) << c.term;
    }
}

TEST_F(MeetingTermContextTest, StoresNotesOnceWithAValidTime) {
    ASSERT_TRUE(recordNote(" nolt ", "Nolt", 12.5, meeting, kNoteAt));
    ASSERT_EQ(meeting.termNotes.size(), 1u);
    EXPECT_EQ(meeting.termNotes[0].heardAs, "nolt");
    EXPECT_EQ(meeting.termNotes[0].canonical, "Nolt");
    EXPECT_EQ(meeting.termNotes[0].effectiveAfterSeconds, 12.5);
    EXPECT_EQ(meeting.termNotes[0].createdAt, kNoteAt);
    EXPECT_FALSE(recordNote("NOLT", "nolt", 12.5, meeting, kNoteAt));  // the same pair, letter case aside
    EXPECT_TRUE(recordNote("nolt", "Nolt", 13, meeting, kNoteAt));     // another time
    for (const double bad : {-1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(recordNote("acme", "ACME", bad, meeting, kNoteAt)) << bad;
    }
    EXPECT_FALSE(recordNote("Acme", "Acme", 0, meeting, kNoteAt));
    EXPECT_EQ(meeting.termNotes.size(), 2u);
}

TEST_F(MeetingTermContextTest, LearnsACorrectionOnlyFromTheEditThatMadeThePassage) {
    const UUID source = edited(10, 14, "we use acme tools", "we use ACME Corp tools");
    // The spelling must be in the current text, the heard-as phrase in the text before.
    EXPECT_FALSE(record("acme", "Acme Inc", source, meeting, kNoteAt));
    EXPECT_FALSE(record("drills", "ACME", source, meeting, kNoteAt));
    EXPECT_FALSE(record("acm", "ACME", source, meeting, kNoteAt));  // not as a whole word
    EXPECT_FALSE(record("acme", "ACME Corp", UUID::random(), meeting, kNoteAt));
    const UUID unedited = add(20, 21, "ACME Corp");
    EXPECT_FALSE(record("acme", "ACME Corp", unedited, meeting, kNoteAt));
    EXPECT_TRUE(meeting.termCorrections.empty());

    ASSERT_TRUE(record(" acme ", "ACME Corp", source, meeting, kNoteAt));
    ASSERT_EQ(meeting.termCorrections.size(), 1u);
    const MeetingTermCorrection& learned = meeting.termCorrections[0];
    EXPECT_EQ(learned.sourceSegmentID, source);
    EXPECT_EQ(learned.sourceAcceptedText, "we use ACME Corp tools");
    EXPECT_EQ(learned.heardAs, "acme");
    EXPECT_EQ(learned.canonical, "ACME Corp");
    EXPECT_EQ(learned.effectiveAfterSeconds, 14);  // when the source passage ends
    EXPECT_EQ(learned.createdAt, kNoteAt);
    EXPECT_FALSE(record("ACME", "acme corp", source, meeting, kNoteAt));  // learned already

    // The same pair from another passage is a second correction.
    const UUID another = edited(30, 31, "acme again", "ACME Corp again");
    EXPECT_TRUE(record("acme", "ACME Corp", another, meeting, kNoteAt));
    // A change of letter case alone is learned with patterns that respect letter case.
    const UUID casing = edited(40, 41, "the nasa team", "the NASA team");
    EXPECT_TRUE(record("nasa", "NASA", casing, meeting, kNoteAt));
    EXPECT_FALSE(record("Nasa", "NASA", casing, meeting, kNoteAt));  // "Nasa" was not in the old text
}

TEST_F(MeetingTermContextTest, SuggestsTheSpellingToLaterPassagesWhileTheSourceStands) {
    const UUID source = edited(10, 14, "we use acme", "we use ACME");
    ASSERT_TRUE(record("acme", "ACME", source, meeting, kNoteAt));
    const UUID atEnd = add(14, 15, "acme again");
    const UUID later = add(14.5, 15, "Acme, acme's and\nacme-ish, acmeish");
    EXPECT_EQ(proposed(source), std::nullopt);  // never for its own passage
    EXPECT_EQ(proposed(atEnd), std::nullopt);   // starts exactly at the effective time
    const auto found = suggestion(segment(later), meeting);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (MeetingTermSuggestion{.segmentID = later,
                                             .ruleID = meeting.termCorrections[0].id,
                                             .heardAs = "acme",
                                             .canonical = "ACME",
                                             .originalText = "Acme, acme's and\nacme-ish, acmeish",
                                             .proposedText = "ACME, ACME's and\nACME-ish, acmeish"}));

    // Edited again, the source silences the correction; its text back, it speaks again.
    ASSERT_TRUE(MeetingPassages::acceptPassageText(meeting, "we use Acme", source, "manual", kNoteAt));
    EXPECT_EQ(proposed(later), std::nullopt);
    ASSERT_TRUE(MeetingPassages::acceptPassageText(meeting, "we use ACME", source, "manual", kNoteAt));
    EXPECT_TRUE(proposed(later).has_value());
}

TEST_F(MeetingTermContextTest, GivesNoSuggestionWhereAPassageSpeaksOfTheTerm) {
    ASSERT_TRUE(recordNote("acme corp", "Akme Corp", 0, meeting, kNoteAt));
    struct Case {
        const char* text;
        std::optional<std::string> proposed;
    };
    const std::vector<Case> cases = {
        {"Actually acme corp is late", std::nullopt},
        {"acme corp stands for nothing", std::nullopt},
        {"ACME CORP, SORRY", std::nullopt},
        {"spelling acme corp cannot wait", "spelling Akme Corp cannot wait"},  // longer words are no cues
        {"ACME  \n corp", "Akme Corp"},                                        // across white space
        {"AKME CORP and acme corp", std::nullopt},                             // the spelling is there already
    };
    for (const Case& c : cases) {
        EXPECT_EQ(proposed(add(5, 6, c.text)), c.proposed) << c.text;
    }
    // A note with time 0 does not apply to a passage that starts at 0.
    EXPECT_EQ(proposed(add(0, 1, "acme corp")), std::nullopt);
}

TEST_F(MeetingTermContextTest, ChoosesAmongRulesInOrder) {
    // Two spellings of one heard-as phrase silence each other; the same spelling twice counts
    // once, for the first rule.
    ASSERT_TRUE(recordNote("jon", "John", 0, meeting, kNoteAt));
    ASSERT_TRUE(recordNote("JON", "Jonn", 0, meeting, kNoteAt));
    ASSERT_TRUE(recordNote("kay", "Kaye", 0, meeting, kNoteAt));
    ASSERT_TRUE(recordNote("Kay", "Kaye", 1, meeting, kNoteAt));
    ASSERT_TRUE(recordNote("mx", "MX", 0, meeting, kNoteAt));
    const auto found = suggestion(segment(add(5, 6, "jon and kay")), meeting);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->ruleID, meeting.termNotes[2].id);
    EXPECT_EQ(found->proposedText, "jon and Kaye");

    // A rule that only changes letter case applies while any occurrence differs.
    EXPECT_EQ(proposed(add(5, 6, "MX and MX")), std::nullopt);
    EXPECT_EQ(proposed(add(5, 6, "MX and mx")), "MX and MX");
}

TEST_F(MeetingTermContextTest, InsertsTheSpellingLiterally) {
    // Terms read from a file are used unchecked; a spelling is never a replacement template.
    meeting.termNotes.push_back(MeetingTermNote{.heardAs = "acme", .canonical = "Acme$1 \\0 $0", .createdAt = kNoteAt});
    EXPECT_EQ(proposed(add(5, 6, "we use acme daily, acme")), "we use Acme$1 \\0 $0 daily, Acme$1 \\0 $0");
    meeting.termNotes.front().heardAs = "a\\Eb(";
    EXPECT_EQ(proposed(add(5, 6, "x a\\Eb( y")), "x Acme$1 \\0 $0 y");
}

}  // namespace
}  // namespace nolt
