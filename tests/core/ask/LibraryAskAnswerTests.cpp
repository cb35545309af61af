/*
 * Turns a model's reply into text and citation segments and rates how well the cited sources
 * support it. `parse` looks for bracketed number lists, checks each number against the sources and
 * collects the valid ones without repeats. `text()` is put together from the segments, so every
 * accepted bracket form comes out as one number per bracket. Refusals and blank replies end as
 * unanswerable and cite nothing.
 */
#include "core/ask/LibraryAskAnswer.h"
#include "AskTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::item;
using Kind = AskEvidence::Kind;
using Segment = LibraryAskAnswer::Segment;
using Support = LibraryAskAnswer::Support;

// A citation number is a position in this list counted from 1. The identifiers match it here, but
// tests that replace an entry still cite it by position.
std::vector<AskEvidence> fourUnverified() {
    std::vector<AskEvidence> sources;
    for (int index = 1; index <= 4; ++index) {
        sources.push_back(item(std::to_string(index), Kind::decision, VerificationState::unverified, "s"));
    }
    return sources;
}

TEST(LibraryAskAnswerTest, SplitsTextAndCitations) {
    const LibraryAskAnswer answer = LibraryAskAnswer::parse("A [1] and B [2, 3].", fourUnverified());
    // One bracket with two numbers becomes two neighbouring citations with no text between them,
    // which is why the text below reads [2][3].
    EXPECT_EQ(answer.segments,
              (std::vector<Segment>{Segment::plain("A "), Segment::citation(1), Segment::plain(" and B "),
                                    Segment::citation(2), Segment::citation(3), Segment::plain(".")}));
    EXPECT_EQ(answer.cited, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(answer.invalidCitations.empty());
    EXPECT_EQ(answer.support, Support::unverifiedOnly);
    EXPECT_EQ(answer.text(), "A [1] and B [2][3].");
}

TEST(LibraryAskAnswerTest, ReadsEveryBracketForm) {
    struct Case {
        std::string_view reply;
        std::vector<std::int64_t> cited;
        std::string_view text;
    };
    // A backward range or one of 30 numbers is dropped with its bracket, leaving both blanks
    // around it. [12345] and [a] are not read as citations and stay as text. A repeated [2] keeps
    // both segments but is listed once.
    const Case cases[] = {
        {"x [Source 2]", {2}, "x [2]"},
        {"x [sources 2]", {2}, "x [2]"},
        {"x [SOURCES 2]", {2}, "x [2]"},
        {"x [ 2 ]", {2}, "x [2]"},
        {"x [1][3]", {1, 3}, "x [1][3]"},
        {"x [2-4]", {2, 3, 4}, "x [2][3][4]"},
        {"x [2\u20134]", {2, 3, 4}, "x [2][3][4]"},
        {"x [1 and 3]", {1, 3}, "x [1][3]"},
        {"x [1 AND 3]", {1, 3}, "x [1][3]"},
        {"x [1; 3]", {1, 3}, "x [1][3]"},
        {"x [3-1] y", {}, "x  y"},
        {"x [1-30] y", {}, "x  y"},
        {"x [12345]", {}, "x [12345]"},
        {"x [2] and [2]", {2}, "x [2] and [2]"},
        {"x [a]", {}, "x [a]"},
    };
    for (const Case& c : cases) {
        const LibraryAskAnswer answer = LibraryAskAnswer::parse(c.reply, fourUnverified());
        EXPECT_EQ(answer.cited, c.cited) << c.reply;
        EXPECT_EQ(answer.text(), c.text) << c.reply;
    }
}

TEST(LibraryAskAnswerTest, NumbersOutsideTheSourcesAreInvalidCitations) {
    LibraryAskAnswer answer = LibraryAskAnswer::parse("x [2, 9]", fourUnverified());
    EXPECT_EQ(answer.segments,
              (std::vector<Segment>{Segment::plain("x "), Segment::citation(2), Segment::invalidCitation(9)}));
    // The whole bracket is recorded once for each number that is out of range: [2, 9] appears
    // once, for the 9, and [8, 9] further down appears twice.
    EXPECT_EQ(answer.invalidCitations, (std::vector<std::string>{"[2, 9]"}));
    EXPECT_EQ(answer.cited, (std::vector<std::int64_t>{2}));

    answer = LibraryAskAnswer::parse("x [8, 9] [0]", fourUnverified());
    EXPECT_EQ(answer.invalidCitations, (std::vector<std::string>{"[8, 9]", "[8, 9]", "[0]"}));
    EXPECT_TRUE(answer.cited.empty());
    EXPECT_EQ(answer.support, Support::noCitations);
    EXPECT_EQ(answer.text(), "x [8][9] [0]");

    // Without sources every number is invalid and nothing counts as support.
    answer = LibraryAskAnswer::parse("Shipped [1].", {});
    EXPECT_EQ(answer.invalidCitations, (std::vector<std::string>{"[1]"}));
    EXPECT_EQ(answer.support, Support::noCitations);
}

TEST(LibraryAskAnswerTest, RecognisesRefusals) {
    struct Case {
        std::string_view reply;
        std::string_view text;
    };
    // The marker is found in any case and after leading blanks, and the colon, dashes, full stops
    // and blanks after it are removed. If nothing is left, a fixed sentence takes the place of the
    // reason.
    const Case cases[] = {
        {"NO_ANSWER: The meetings never mention pricing.", "The meetings never mention pricing."},
        {"  no_answer \u2014 nothing on pricing.\n", "nothing on pricing."},
        {"NO_ANSWER", "The meetings do not answer this question."},
        {"NO_ANSWER: -- \u2013 . ", "The meetings do not answer this question."},
    };
    for (const Case& c : cases) {
        const LibraryAskAnswer answer = LibraryAskAnswer::parse(c.reply, fourUnverified());
        EXPECT_EQ(answer.text(), c.text) << c.reply;
        EXPECT_EQ(answer.support, Support::unanswerable) << c.reply;
        EXPECT_TRUE(answer.cited.empty());
    }
    // A refusal keeps the citation segments it holds but cites nothing.
    const LibraryAskAnswer cited = LibraryAskAnswer::parse("NO_ANSWER: only [2] talks around it.", fourUnverified());
    EXPECT_EQ(cited.text(), "only [2] talks around it.");
    EXPECT_TRUE(cited.cited.empty());
    EXPECT_EQ(cited.support, Support::unanswerable);
}

TEST(LibraryAskAnswerTest, EmptyRepliesAreUnanswerable) {
    for (const std::string_view reply : {"", "  \n\t "}) {
        const LibraryAskAnswer answer = LibraryAskAnswer::parse(reply, fourUnverified());
        // A blank reply has no segments, whereas a bare marker gets the fixed sentence.
        EXPECT_TRUE(answer.segments.empty());
        EXPECT_EQ(answer.support, Support::unanswerable);
    }
}

TEST(LibraryAskAnswerTest, RatesSupportByWhatIsCited) {
    std::vector<AskEvidence> sources = fourUnverified();
    // Source 3 becomes a transcript passage without a state and source 4 a confirmed note, so one
    // list offers all three levels of support.
    sources[2] = item("p", Kind::passage, std::nullopt, "said");
    sources[3] = item("c", Kind::note, VerificationState::confirmed, "checked");
    // The strongest cited source decides: one passage lifts two unverified statements to
    // `recordedOnly`, and one confirmed statement lifts the rest to `citesConfirmed`.
    EXPECT_EQ(LibraryAskAnswer::parse("a [1][2]", sources).support, Support::unverifiedOnly);
    EXPECT_EQ(LibraryAskAnswer::parse("a [1][2][3]", sources).support, Support::recordedOnly);
    EXPECT_EQ(LibraryAskAnswer::parse("a [1][3][4]", sources).support, Support::citesConfirmed);
    EXPECT_EQ(LibraryAskAnswer::parse("no brackets", sources).support, Support::noCitations);
}

TEST(LibraryAskAnswerTest, ReadsNumberLists) {
    struct Case {
        std::string_view list;
        std::vector<std::int64_t> numbers;
    };
    // Repeats are kept at this stage, so "2, 2" gives two numbers. Empty items are skipped, and an
    // item that cannot be read, such as "1\n", is left out while the others stay. "1-21" spans 21
    // numbers and yields none.
    const Case cases[] = {
        {"1", {1}},  {"1, 2", {1, 2}}, {"1,,2", {1, 2}},          {"2-4", {2, 3, 4}}, {"4-4", {4}},    {"1-21", {}},
        {"3-1", {}}, {"1-2-3", {}},    {"1 and 2; 3", {1, 2, 3}}, {"2, 2", {2, 2}},   {"1\n, 2", {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LibraryAskAnswer::numbers(c.list), c.numbers) << c.list;
    }
    // A range holds at most 20 numbers.
    EXPECT_EQ(LibraryAskAnswer::numbers("1-20").size(), 20u);
    EXPECT_EQ(LibraryAskAnswer::numbers("1-20").back(), 20);
}

}  // namespace
}  // namespace nolt
