/*
 * Checks the records that the ask feature reads and writes: verification states, filters, evidence
 * kinds and the instant answer. Most tests go through the shared encoded and decoded helpers, so
 * they fix the JSON form as well as the values in memory. Raw values and key names are spelled out
 * here, so renaming one fails a test.
 */
#include "core/ask/AskFilters.h"
#include "core/ask/InstantAnswer.h"
#include "core/index/VerificationState.h"
#include "AskTestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::decoded;
using test::encoded;
using test::item;
using test::jsonValue;

TEST(VerificationStateTest, RawValuesLabelsAndCoding) {
    ASSERT_EQ(VerificationState::allCases().size(), 3u);
    EXPECT_EQ(VerificationState::allCases()[0], VerificationState::confirmed);
    EXPECT_EQ(VerificationState::allCases()[2], VerificationState::flaggedNotSupported);
    EXPECT_EQ(VerificationState(VerificationState::flaggedNotSupported).rawValue(), "flagged_not_supported");
    EXPECT_EQ(VerificationState(VerificationState::confirmed).label(),
              "\u2713 confirmed by a person against the recording");
    EXPECT_EQ(VerificationState(VerificationState::unverified).label(),
              "\u26A0\uFE0E unverified AI-generated statement");
    EXPECT_EQ(VerificationState(VerificationState::flaggedNotSupported).label(),
              "\u2717 marked by a person as not supported by the recording");
    // Every state must survive both routes, the raw value and the JSON text, so a new state is
    // covered once it is in allCases.
    for (const VerificationState state : VerificationState::allCases()) {
        EXPECT_EQ(VerificationState::fromRawValue(state.rawValue()), state);
        EXPECT_EQ(decoded<VerificationState>(encoded(state)), state);
    }
    // Raw values match exactly: different case, a shortened name or a number is refused instead of
    // being mapped to some default state.
    EXPECT_FALSE(VerificationState::fromRawValue("Confirmed"));
    EXPECT_FALSE(decoded<VerificationState>(R"("flagged")"));
    EXPECT_FALSE(decoded<VerificationState>("1"));
}

TEST(AskFiltersTest, EmptyFiltersWriteOnlyTheRequiredKeys) {
    const AskFilters empty;
    EXPECT_TRUE(empty.isEmpty());
    // Unset bounds and speaker are left out rather than written as null, while templates and
    // confirmedOnly are always written, since decoding requires both. The text is compared
    // directly, so the key order counts too.
    EXPECT_EQ(encoded(empty), R"({"templates":[],"confirmedOnly":false})");
    EXPECT_EQ(decoded<AskFilters>(encoded(empty)), empty);
}

TEST(AskFiltersTest, RoundTripsEveryField) {
    const AskFilters filters{Timestamp(10), Timestamp(20.5), {"projectSync", "general"}, "Ana", true};
    // The templates are given as projectSync, general but expected as general, projectSync: the
    // written order does not depend on the order in which they were added.
    EXPECT_EQ(
        jsonValue(encoded(filters)),
        jsonValue(
            R"({"from":10,"to":20.5,"templates":["general","projectSync"],"speaker":"Ana","confirmedOnly":true})"));
    EXPECT_EQ(decoded<AskFilters>(encoded(filters)), filters);
    // Unknown keys are ignored; the template sets compare as sets.
    EXPECT_EQ(
        decoded<AskFilters>(
            R"({"templates":["projectSync","general"],"confirmedOnly":true,"speaker":"Ana","from":10,"to":20.5,"x":1})"),
        filters);
}

TEST(AskFiltersTest, RefusesMissingOrMistypedKeys) {
    // Each text has one fault. The first two lack a required key, the next four hold a value of
    // the wrong type, and the last is not an object. A mistyped optional key such as from or
    // speaker is an error too, not treated as absent.
    for (const std::string_view text : {
             R"({"templates":[]})",
             R"({"confirmedOnly":false})",
             R"({"templates":"general","confirmedOnly":false})",
             R"({"templates":[],"confirmedOnly":"no"})",
             R"({"templates":[],"confirmedOnly":false,"from":"yesterday"})",
             R"({"templates":[],"confirmedOnly":false,"speaker":3})",
             R"([])",
         }) {
        EXPECT_FALSE(decoded<AskFilters>(text)) << text;
    }
}

TEST(AskFiltersTest, EmptinessOfEachField) {
    struct Case {
        AskFilters filters;
        bool empty;
    };
    // For the dates, presence decides and not the value, so a bound of 0 is still a filter. An
    // empty speaker counts as none, but one made of spaces does not, because the text is not
    // trimmed.
    const Case cases[] = {
        {{.speaker = ""}, true},       {{.speaker = "  "}, false},          {{.from = Timestamp(0)}, false},
        {{.to = Timestamp(0)}, false}, {{.templates = {"general"}}, false}, {{.confirmedOnly = true}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.filters.isEmpty(), c.empty) << encoded(c.filters);
    }
}

TEST(AskEvidenceTest, KindsAndStatementProperties) {
    struct Case {
        AskEvidence::Kind kind;
        std::optional<VerificationState> state;
        std::string_view rawValue;
        bool statement;
        bool confirmed;
        bool unverifiedStatement;
    };
    // Decisions, actions and notes are statements, and any statement that is not confirmed counts
    // as unverified. That includes a flagged note and a note with no state at all. Passages, rough
    // notes and attachments are neither confirmed nor unverified.
    const Case cases[] = {
        {AskEvidence::Kind::decision, VerificationState::confirmed, "decision", true, true, false},
        {AskEvidence::Kind::action, VerificationState::unverified, "action", true, false, true},
        {AskEvidence::Kind::note, VerificationState::flaggedNotSupported, "note", true, false, true},
        {AskEvidence::Kind::note, std::nullopt, "note", true, false, true},
        {AskEvidence::Kind::passage, std::nullopt, "passage", false, false, false},
        {AskEvidence::Kind::roughNote, std::nullopt, "rough_note", false, false, false},
        {AskEvidence::Kind::attachment, std::nullopt, "attachment", false, false, false},
    };
    for (const Case& c : cases) {
        const AskEvidence evidence = item("x", c.kind, c.state, "text");
        EXPECT_EQ(evidence.isStatement(), c.statement) << c.rawValue;
        EXPECT_EQ(evidence.isConfirmed(), c.confirmed) << c.rawValue;
        EXPECT_EQ(evidence.isUnverifiedStatement(), c.unverifiedStatement) << c.rawValue;
        EXPECT_EQ(c.kind.rawValue(), c.rawValue);
        EXPECT_EQ(decoded<AskEvidence::Kind>(fmt::format("\"{}\"", c.rawValue)), c.kind);
    }
    // The stored form is rough_note; the spelling of the enumerator is not accepted.
    EXPECT_FALSE(decoded<AskEvidence::Kind>(R"("roughNote")"));
}

TEST(InstantAnswerTest, HiddenCountDoesNotMakeAnAnswer) {
    InstantAnswer answer;
    // Hidden statements are only counted, so with nothing else to show the answer stays empty. A
    // single mention, even a default one, changes that.
    answer.hiddenUnverified = 3;
    EXPECT_TRUE(answer.isEmpty());
    answer.mentions.push_back({});
    EXPECT_FALSE(answer.isEmpty());
}

}  // namespace
}  // namespace nolt
