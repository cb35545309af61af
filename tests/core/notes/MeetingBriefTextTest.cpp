/*
 * Checks the text rules behind the brief directly on strings, without building a meeting: finding
 * an owner and a due phrase, judging whether one sentence repeats another, folding questions for
 * comparison, spotting answers that found nothing, and formatting times. Most tests are tables in
 * which near misses sit beside matches, since a rule that is too loose would attach the wrong
 * person or merge different statements.
 */
#include "core/notes/MeetingBrief.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Names = std::vector<std::string>;

TEST(MeetingBriefTextTest, ActionDetailFindsOwnerAndDueText) {
    struct Case {
        std::string text;
        Names names;
        std::optional<std::string> detail;
    };
    // Owner and due phrase are found separately and joined with a middle dot, owner first; with
    // neither, there is no detail. A first name alone works only when one listed person fits, so
    // "Maria" finds Maria Silva beside Bo Chen but nobody beside Maria Costa. Matching ignores
    // case, and the result is spelled as in the list: "MARIA SILVA" returns the first entry,
    // "maria silva". The full stop that ends a sentence is not part of the due phrase.
    const std::vector<Case> cases = {
        {"Send the deck by next Friday.", {}, "by next Friday"},
        {"Pay the invoice due 3/15.", {}, "due 3/15"},
        {"Close it by end of the quarter, 2026", {}, "by end of the quarter, 2026"},
        {"Finish by Q3.", {}, "by Q3"},
        {"Work on-call", {}, std::nullopt},
        {"Ana Lima sends the deck by Friday.", {"Ana Lima"}, "Ana Lima \u00B7 by Friday"},
        {"Maria will send it.", {"Maria Silva", "Bo Chen"}, "Maria Silva"},
        {"Maria will send it.", {"Maria Silva", "Maria Costa"}, std::nullopt},
        {"Bo will send it.", {"Bo Chen"}, std::nullopt},  // first name shorter than 3
        {"Ana will send it.", {"Ana"}, "Ana"},            // one word: a whole match
        {"Anabel will send it.", {"Ana"}, std::nullopt},  // part of a longer word
        {"MARIA SILVA ships", {"maria silva", "Maria Silva"}, "maria silva"},
        {"Ask C++ Team today", {"C++ Team"}, "C++ Team"},  // names are literal text
        {"Nothing here.", {"Ana"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MeetingBrief::actionDetail(c.text, c.names), c.detail);
    }
}

TEST(MeetingBriefTextTest, RepetitionNeedsThreeSharedWordsAndSixtyPercent) {
    // The two share "pricing", "deck" and "finance", which already gives three, so the result does
    // not hang on "Send" and "Sent" being taken as one word.
    EXPECT_TRUE(
        MeetingBrief::repeats("Send the pricing deck to finance", "Sent the pricing deck over to finance today"));
    EXPECT_FALSE(MeetingBrief::repeats("Send deck", "Send deck"));                        // two content words
    // The 60 percent bound is inclusive, as 3 of 5 passes. The share is not taken from the shorter
    // text: that would make it 3 of 3 in this case and in the next, which must fail.
    EXPECT_TRUE(MeetingBrief::repeats("one two three four five", "one two three"));       // 3 of 5
    EXPECT_FALSE(MeetingBrief::repeats("one two three four five six", "one two three"));  // 3 of 6
    // Length alone does not decide what is dropped: "q3" stays while "us" goes. The set names
    // `std::less<>` because sets with different comparators are different types and cannot be
    // compared with `==`.
    EXPECT_EQ(MeetingBrief::words("The Q3 budget, a 40k plan for us!"),
              (std::set<std::string, std::less<>>{"q3", "budget", "40k", "plan"}));
}

TEST(MeetingBriefTextTest, QuestionKeysAndNotFoundAnswers) {
    // Runs of white space, a line break included, fold to one space and case is ignored.
    EXPECT_EQ(MeetingBrief::normalized("What  is the\nBudget?"), MeetingBrief::normalized("what is the budget?"));
    EXPECT_TRUE(MeetingBrief::answerNotFound("I couldn't find that in the excerpts."));
    EXPECT_TRUE(MeetingBrief::answerNotFound("Not mentioned in the transcript."));
    // Uses the typographic apostrophe, which has to be recognised as well as the plain one in the
    // first example.
    EXPECT_TRUE(MeetingBrief::answerNotFound("We couldn\u2019t locate it."));
    EXPECT_TRUE(MeetingBrief::answerNotFound("There is no answer here."));
    EXPECT_FALSE(MeetingBrief::answerNotFound("The budget is 40k."));
    // Contains "Nothing", "not" inside "noted" and "cannot-find", yet is a real answer; loose
    // matching on such pieces would list its question as unanswered.
    EXPECT_FALSE(MeetingBrief::answerNotFound("Nothing was noted about a cannot-find rule."));
}

TEST(MeetingBriefTextTest, ClockTexts) {
    // Fractions are cut off, not rounded: 3599.9 stays 59:59 and the hour appears only at 3600.
    // Negative, NaN and huge values get a text instead; converting NaN or 1e300 to an integer is
    // undefined in C++, so they must be caught before the conversion.
    const std::vector<std::pair<double, std::string>> cases = {
        {65, "1:05"},
        {3599.9, "59:59"},
        {3600, "1:00:00"},
        {0, "0:00"},
        {-1, "Time unavailable"},
        {std::nan(""), "Time unavailable"},
        {1e300, "Time unavailable"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(MeetingBrief::clock(seconds), text) << seconds;
    }
}

}  // namespace
}  // namespace nolt
