/*
 * Checks the two orderings of evidence and the grouping by meeting. The instant order compares
 * strictly by verification, then topic coverage, date and score, while the written order blends
 * coverage, kind weight, recency and score into one value and falls back to the date on near ties.
 * Both keep the input order for items that are equal in everything. Items come from the shared
 * test helper, and results are compared as lists of IDs.
 */
#include "core/ask/AskRanking.h"
#include "AskTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::item;
using Kind = AskEvidence::Kind;

// Seconds in a day, the unit of the dates below.
constexpr double kDay = 86'400;
// A fixed moment that stands in for the current time, so recency never depends on the clock of the
// machine that runs the tests.
constexpr double kNow = 800'000'000;

// Reduces a result to its IDs, so one comparison checks both order and completeness, and a failure
// prints readable names.
std::vector<std::string> ids(const std::vector<AskEvidence>& items) {
    std::vector<std::string> result;
    for (const AskEvidence& evidence : items) {
        result.push_back(evidence.id);
    }
    return result;
}

TEST(AskRankingTest, EmptyListsStayEmpty) {
    const AskQuery query("pricing");
    // No items must give no result in all three functions; the written order in particular has no
    // highest score to scale by here.
    EXPECT_TRUE(AskRanking::instantOrder({}, query).empty());
    EXPECT_TRUE(AskRanking::writtenOrder({}, query, Timestamp(kNow)).empty());
    EXPECT_TRUE(AskRanking::grouped({}, 4).empty());
}

TEST(AskRankingTest, InstantOrderPutsVerificationBeforeRelevanceAndDate) {
    const AskQuery query("pricing");
    // Each item would win on some later criterion if verification did not come first. The
    // confirmed decision is a year old, misses the topic and has score 0, yet leads. The passage
    // has no state and ranks between confirmed and unverified, although it is a day older and
    // scores lower than the unverified decision. The flagged item equals the unverified one except
    // for its state, so only that puts it last.
    const std::vector<AskEvidence> items{
        item("flagged", Kind::decision, VerificationState::flaggedNotSupported, "pricing", 1, kNow, 9),
        item("unverified today", Kind::decision, VerificationState::unverified, "pricing", 1, kNow, 9),
        item("passage", Kind::passage, std::nullopt, "pricing", 2, kNow - kDay, 1),
        item("confirmed last year", Kind::decision, VerificationState::confirmed, "other", 3, kNow - 365 * kDay, 0),
    };
    EXPECT_EQ(ids(AskRanking::instantOrder(items, query)),
              (std::vector<std::string>{"confirmed last year", "passage", "unverified today", "flagged"}));
}

TEST(AskRankingTest, InstantOrderThenCoverageThenDateThenScore) {
    const AskQuery query("pricing launch plan");
    // All share one state, so coverage decides first: four items match two of three terms and the
    // newest matches one, which puts it last despite score 5. Among the four, the date moves the
    // 90-day-old item behind the others, then score 2 beats score 1. The last two tie completely,
    // so "low score" stays ahead of "tie kept first" only because it comes first in the input,
    // which needs a stable sort.
    const std::vector<AskEvidence> items{
        item("one of three, new", Kind::action, VerificationState::unverified, "pricing", 1, kNow, 5),
        item("two of three, old", Kind::action, VerificationState::unverified, "pricing launch", 2, kNow - 90 * kDay,
             0),
        item("low score", Kind::action, VerificationState::unverified, "launch plan", 3, kNow - kDay, 1),
        item("high score", Kind::action, VerificationState::unverified, "launch plan", 4, kNow - kDay, 2),
        item("tie kept first", Kind::action, VerificationState::unverified, "launch plan", 5, kNow - kDay, 1),
    };
    EXPECT_EQ(ids(AskRanking::instantOrder(items, query)),
              (std::vector<std::string>{"high score", "low score", "tie kept first", "two of three, old",
                                        "one of three, new"}));
}

TEST(AskRankingTest, InstantOrderWithoutTopicUsesStateDateAndScore) {
    const AskQuery query("what did we decide?");
    // Guards the premise of the test: if a word of this question became a topic term, coverage
    // would take part and the expected order would prove something else.
    ASSERT_TRUE(query.topic.empty());
    // With equal states and no topic, the date comes next: the old item loses despite score 9. The
    // two new ones share a date, so score 3 goes before 1.
    const std::vector<AskEvidence> items{
        item("old", Kind::decision, VerificationState::unverified, "a", 1, kNow - kDay, 9),
        item("new low", Kind::decision, VerificationState::unverified, "b", 2, kNow, 1),
        item("new high", Kind::decision, VerificationState::unverified, "c", 3, kNow, 3),
    };
    EXPECT_EQ(ids(AskRanking::instantOrder(items, query)), (std::vector<std::string>{"new high", "new low", "old"}));
}

TEST(AskRankingTest, WeightsByKindAndConfirmation) {
    struct Case {
        Kind kind;
        std::optional<VerificationState> state;
        double weight;
    };
    // Confirmation raises the weight of statements, to 3.0 for a decision, 2.4 for an action and
    // 2.0 for a note. A flagged action weighs the same 1.0 as an unverified statement, and a
    // passage weighs 1.5 with or without confirmation.
    const Case cases[] = {
        {Kind::decision, VerificationState::confirmed, 3.0},
        {Kind::decision, VerificationState::unverified, 1.0},
        {Kind::action, VerificationState::confirmed, 2.4},
        {Kind::action, VerificationState::flaggedNotSupported, 1.0},
        {Kind::note, VerificationState::confirmed, 2.0},
        {Kind::note, std::nullopt, 1.0},
        {Kind::passage, VerificationState::confirmed, 1.5},
        {Kind::passage, std::nullopt, 1.5},
        {Kind::roughNote, std::nullopt, 1.2},
        {Kind::attachment, std::nullopt, 0.8},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AskRanking::weight(item("x", c.kind, c.state, "")), c.weight) << c.kind.rawValue();
    }
}

TEST(AskRankingTest, WrittenOrderBlendsCoverageKindRecencyAndScore) {
    const AskQuery query("pricing launch");
    // The values come out at roughly 2.0 or more for the confirmed note, 1.8 for the future
    // passage, 1.5 for the old one and 1.3 plus a score share for the decision. The decision has
    // the highest score and still ends last, so the score share must stay below the gap of about
    // 0.2.
    const std::vector<AskEvidence> items{
        // Full coverage, weight 1.0: 1.0 + recency.
        item("unverified decision", Kind::decision, VerificationState::unverified, "pricing launch", 1, kNow, 10),
        // Coverage 0.5 counts fully, weight 2.0.
        item("confirmed note", Kind::note, VerificationState::confirmed, "launch", 2, kNow - 30 * kDay, 0),
        // A passage (1.5) from a year ago loses its recency bonus.
        item("old passage", Kind::passage, std::nullopt, "pricing launch", 3, kNow - 365 * kDay, 0),
        // A meeting in the future gets the full recency bonus: 1.5 + 0.3 beats 1.5 + almost nothing.
        item("future passage", Kind::passage, std::nullopt, "pricing launch", 4, kNow + kDay, 0),
    };
    EXPECT_EQ(ids(AskRanking::writtenOrder(items, query, Timestamp(kNow))),
              (std::vector<std::string>{"confirmed note", "future passage", "old passage", "unverified decision"}));
}

TEST(AskRankingTest, WrittenOrderSettlesNearTiesByDate) {
    // An empty question has no topic, so every item has full coverage and the text "x" plays no
    // part.
    const AskQuery query("");
    // Same coverage and weight; recency differs by far less than 1e-9 between these dates.
    const std::vector<AskEvidence> items{
        item("earlier", Kind::passage, std::nullopt, "x", 1, kNow - 1e-6, 0),
        item("later", Kind::passage, std::nullopt, "x", 2, kNow, 0),
        item("same date kept", Kind::passage, std::nullopt, "x", 3, kNow, 0),
    };
    // The dates differ by a microsecond, which a double near 800 million can still tell apart. The
    // two items with the same date keep their input order.
    EXPECT_EQ(ids(AskRanking::writtenOrder(items, query, Timestamp(kNow))),
              (std::vector<std::string>{"later", "same date kept", "earlier"}));
}

TEST(AskRankingTest, WrittenOrderScoreOnlyBreaksCloseCalls) {
    const AskQuery query("pricing");
    // Equal in everything but the score, so the higher score must move the second item to the
    // front. The list is not const because the scores are reset below.
    std::vector<AskEvidence> items{
        item("low", Kind::passage, std::nullopt, "pricing", 1, kNow, 1),
        item("high", Kind::passage, std::nullopt, "pricing", 2, kNow, 4),
    };
    EXPECT_EQ(ids(AskRanking::writtenOrder(items, query, Timestamp(kNow))), (std::vector<std::string>{"high", "low"}));
    // With every score 0 nothing is divided by zero; the input order stands.
    items[0].score = items[1].score = 0;
    EXPECT_EQ(ids(AskRanking::writtenOrder(items, query, Timestamp(kNow))), (std::vector<std::string>{"low", "high"}));
}

TEST(AskRankingTest, GroupsByFirstAppearanceWithAPerMeetingLimit) {
    // Items of meeting 1 are interleaved with others, so grouping must collect by meeting ID
    // rather than by neighbouring items.
    const std::vector<AskEvidence> items{
        item("a1", Kind::note, std::nullopt, "", 1), item("b1", Kind::note, std::nullopt, "", 2),
        item("a2", Kind::note, std::nullopt, "", 1), item("a3", Kind::note, std::nullopt, "", 1),
        item("c1", Kind::note, std::nullopt, "", 3),
    };
    // The limit applies to each meeting separately: a3 is the third item of meeting 1 and is
    // dropped, while b1 and c1 are unaffected.
    const std::vector<AskMeetingGroup> groups = AskRanking::grouped(items, 2);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].meetingID, test::meetingID(1));
    EXPECT_EQ(groups[0].title, "Meeting 1");
    EXPECT_EQ(ids(groups[0].items), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(ids(groups[1].items), (std::vector<std::string>{"b1"}));
    EXPECT_EQ(ids(groups[2].items), (std::vector<std::string>{"c1"}));

    // A limit of 0 empties the groups but does not remove them, so callers can still get a group
    // without items.
    const std::vector<AskMeetingGroup> empty = AskRanking::grouped(items, 0);
    ASSERT_EQ(empty.size(), 3u);
    for (const AskMeetingGroup& group : empty) {
        EXPECT_TRUE(group.items.empty());
    }
}

}  // namespace
}  // namespace nolt
