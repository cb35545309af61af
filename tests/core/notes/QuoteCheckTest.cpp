/*
 * Checks how quotations in notes are found and compared with a transcript. The tests follow the
 * path of the data: quotations are extracted from the text, words are normalised, and unmatched
 * returns the quotations that the transcript given to the constructor does not contain.
 */
#include "core/notes/QuoteCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Quotes = std::vector<std::string>;

TEST(QuoteCheckTest, FindsQuotationsOfThreeWordsOrMore) {
    struct Case {
        std::string text;
        Quotes quotations;
    };
    // A curly opening mark needs a curly closing one, so a straight mark in between is plain text.
    // Repeats are kept, and apostrophes do not end a quotation.
    const std::vector<Case> cases = {
        {"Ana said \"we agreed\" twice.", {}},
        {"Ana said \" we will ship it on Friday \" today.", {"we will ship it on Friday"}},
        {"An opening \"quote that never closes", {}},
        {"\u201Copened curly \" still open\u201D and \"straight one here\"",
         {"opened curly \" still open", "straight one here"}},
        {"\"first one here\" and \"first one here\"", {"first one here", "first one here"}},
        {"\"it's, don't - won't\"", {"it's, don't - won't"}},
        {"\u201Cnever closed by a \" straight one", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuoteCheck::quotations(c.text), c.quotations);
    }
}

TEST(QuoteCheckTest, NormalisesToFoldedAlphanumericWords) {
    // An apostrophe vanishes and joins its word, while other punctuation and spaces collapse into
    // one space. Accents and full-width letters fold to plain ones.
    EXPECT_EQ(QuoteCheck::normalized("  Don’t STOP, now! Élan — ＡＢＣ 42 "), "dont stop now elan abc 42");
    EXPECT_EQ(QuoteCheck::normalized("...!"), "");
}

TEST(QuoteCheckTest, TellsWhichQuotationsTheTranscriptLacks) {
    const QuoteCheck check("Well, we will ship it on Friday, I think. Later: don’t stop, now.");
    struct Case {
        std::string quotation;
        bool contained;
    };
    // Ellipses split a quotation into pieces that are looked up separately, and bracketed
    // insertions are ignored; with nothing left to look up it passes. Matching keeps to whole
    // words, so "ill ship it on" is not found inside "will ship it on".
    const std::vector<Case> cases = {
        {"We will ship it on Friday", true},
        {"we will ship... on Friday", true},
        {"we will \u2026 ship it", true},
        {"we will [definitely] ship it", true},
        {"on Friday ... we will ship", true},  // pieces in any order
        {"we will ship it Friday", false},
        {"ill ship it on", false},
        {"Dont STOP now", true},
        {"[all of it inserted] ...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quotation);
        // Each case has three words or more; a shorter one would not count as a quotation and
        // would pass unchecked.
        const Quotes missing = check.unmatched("Notes say \"" + c.quotation + "\".");
        EXPECT_EQ(missing.empty(), c.contained);
    }
    // Missing quotations come back in text order with their original capitals, not in normalised
    // form.
    EXPECT_EQ(check.unmatched("\"we will ship it Friday\" and \"we will ship it on Friday\" and \"nobody said this\""),
              (Quotes{"we will ship it Friday", "nobody said this"}));
    EXPECT_TRUE(check.unmatched("No quotations at all.").empty());
}

}  // namespace
}  // namespace nolt
