/*
 * Checks the classification of single Unicode scalars and the splitting of text into alphanumeric
 * runs. The classes overlap, so the first table states every answer for each scalar, not just the
 * one that applies. The run tests depend on the same notion of alphanumeric, in which combining
 * marks count and keep an accented word whole.
 */
#include "core/text/CharacterProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

namespace P = CharacterProperties;

TEST(CharacterProperties, ClassifiesScalars) {
    struct Case {
        char32_t scalar;
        // In every row, alphanumeric is true exactly when letter, mark or number is. Numeric is a
        // separate question: 三 is a letter with a numeric value but not a number, while ½ is a
        // number with a numeric value but not a decimal digit.
        bool letter, mark, nonspacing, number, decimal, numeric, alphanumeric;
    };
    const std::vector<Case> cases = {
        {U'a', true, false, false, false, false, false, true},
        {U'\u00DF', true, false, false, false, false, false, true},  // ß
        {U'\u05D0', true, false, false, false, false, false, true},  // Hebrew alef
        {U'\u4E09', true, false, false, false, false, true, true},   // 三: a letter with a numeric value
        {U'7', false, false, false, true, true, true, true},
        {U'\u0663', false, false, false, true, true, true, true},    // Arabic-Indic three
        {U'\u096A', false, false, false, true, true, true, true},    // Devanagari four
        {U'\u00BD', false, false, false, true, false, true, true},   // ½
        {U'\u0301', false, true, true, false, false, false, true},   // combining acute
        {U'\u0903', false, true, false, false, false, false, true},  // spacing mark (Mc)
        {U'_', false, false, false, false, false, false, false},
        {U'\u2019', false, false, false, false, false, false, false},  // right single quote
        {U'\U0001F600', false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The code is printed as an integer, which also identifies scalars that have no visible
        // form of their own, such as a combining accent.
        const auto code = static_cast<unsigned>(c.scalar);
        EXPECT_EQ(P::isLetter(c.scalar), c.letter) << code;
        EXPECT_EQ(P::isMark(c.scalar), c.mark) << code;
        EXPECT_EQ(P::isNonspacingMark(c.scalar), c.nonspacing) << code;
        EXPECT_EQ(P::isNumber(c.scalar), c.number) << code;
        EXPECT_EQ(P::isDecimalDigit(c.scalar), c.decimal) << code;
        EXPECT_EQ(P::isNumeric(c.scalar), c.numeric) << code;
        EXPECT_EQ(P::isAlphanumeric(c.scalar), c.alphanumeric) << code;
    }
}

TEST(CharacterProperties, AlphanumericRunsSplitAtEverythingElse) {
    using Runs = std::vector<std::string_view>;
    // The typographic apostrophe, the dash and the decimal point all end a run, so "Don’t" gives
    // "Don" and "t", and "3.5" gives "3" and "5". The combining accents do not, so the decomposed
    // "été" stays one run.
    EXPECT_EQ(P::alphanumericRuns("Don\u2019t stop\u2014now: 3.5 e\u0301te\u0301!"),
              (Runs{"Don", "t", "stop", "now", "3", "5", "e\u0301te\u0301"}));
    EXPECT_EQ(P::alphanumericRuns("\u0663\u0664 \u4E09\u4EBA"), (Runs{"\u0663\u0664", "\u4E09\u4EBA"}));
    // Text without an alphanumeric character gives no runs at all, rather than empty strings
    // between the separators.
    EXPECT_TRUE(P::alphanumericRuns(" -- ").empty());
    EXPECT_TRUE(P::alphanumericRuns("").empty());
}

// Zero-width space, zero-width joiner, byte order mark and soft hyphen are format characters,
// grouped here with controls such as tab and U+0085.
TEST(CharacterProperties, ControlAndFormatCharacters) {
    for (char32_t scalar : {U'\u0007', U'\u0000', U'\t', U'\u0085', U'\u200B', U'\u200D', U'\uFEFF', U'\u00AD'}) {
        EXPECT_TRUE(P::isControlOrFormat(scalar)) << static_cast<std::uint32_t>(scalar);
    }
    // Being invisible or special in layout is not enough: the no-break space and the line
    // separator U+2028 are separators, the acute accent is a mark, and U+1F1E9 is a symbol.
    for (char32_t scalar : {U'a', U' ', U'\u00A0', U'\u2028', U'\u0301', U'\U0001F1E9'}) {
        EXPECT_FALSE(P::isControlOrFormat(scalar)) << static_cast<std::uint32_t>(scalar);
    }
}

}  // namespace
}  // namespace nolt
