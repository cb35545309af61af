/*
 * Checks the three white-space sets and the trimming, splitting and collapsing built on them. The
 * sets are first compared with Unicode data; the later tests then show how the choice of set
 * changes the result for the same kind of text. Bytes that are not valid UTF-8 count as ordinary
 * content.
 */
#include "core/text/Whitespace.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Whitespace::Set;

// The sets are written out by hand; ICU's data must agree with them for every code point.
TEST(Whitespace, SetsMatchUnicodeProperties) {
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        const auto scalar = static_cast<char32_t>(c);
        const bool newline = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
        // ASSERT ends the test at the first wrong code point; EXPECT could print a message for
        // over a million of them.
        ASSERT_EQ(Whitespace::contains(Set::whiteSpace, scalar), static_cast<bool>(u_isUWhiteSpace(c))) << c;
        // Horizontal space is the tab plus the space separators, so the no-break space belongs to
        // it while vertical tab and form feed are newlines.
        ASSERT_EQ(Whitespace::contains(Set::horizontal, scalar), c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR) << c;
        ASSERT_EQ(Whitespace::contains(Set::newline, scalar), newline) << c;
    }
}

TEST(Whitespace, TrimsPerSet) {
    struct TrimCase {
        std::string text;
        Set set;
        std::string expected;
    };
    // Trimming stops at the first scalar outside the set: with horizontal, the final "\n" of "\t a
    // \n" shields the space before it.
    const std::vector<TrimCase> cases = {
        {"", Set::whiteSpace, ""},
        {" \t\n ", Set::whiteSpace, ""},
        {"\u00A0\u3000Ship it\u2028\u0085", Set::whiteSpace, "Ship it"},
        {"\u202F a  b \u205F", Set::whiteSpace, "a  b"},
        {"\u200Bword\uFEFF", Set::whiteSpace, "\u200Bword\uFEFF"},  // ZWSP and BOM are not white space
        {"\t a \n", Set::horizontal, "a \n"},
        {"\n\u00A0a\u00A0\r\n", Set::newline, "\u00A0a\u00A0"},
        {"\xFF \xFF", Set::whiteSpace, "\xFF \xFF"},
        // One end plain ASCII, the other white space beyond it.
        {"Ship it.\u00A0", Set::whiteSpace, "Ship it."},
        {"\u3000- Ship it.", Set::whiteSpace, "- Ship it."},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(Whitespace::trimmed(c.text, c.set), c.expected) << c.text;
    }
    EXPECT_TRUE(Whitespace::isBlank(""));
    EXPECT_TRUE(Whitespace::isBlank("\u2029\u1680\v"));
    EXPECT_FALSE(Whitespace::isBlank(" . "));
}

TEST(Whitespace, SplitsKeepingEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    // "\r\n" is two separators and not one, hence the empty piece between them.
    EXPECT_EQ(Whitespace::split("a\r\nb", Set::newline), (Pieces{"a", "", "b"}));
    EXPECT_EQ(Whitespace::split("a\u2028b\u0085c\u000Bd", Set::newline), (Pieces{"a", "b", "c", "d"}));
    EXPECT_EQ(Whitespace::split("", Set::newline), (Pieces{""}));
    // The piece count is one more than the separator count, so a lone "\n" gives two empty pieces.
    EXPECT_EQ(Whitespace::split("\n", Set::newline), (Pieces{"", ""}));
    EXPECT_EQ(Whitespace::split("a\tb c\nd", Set::horizontal), (Pieces{"a", "b", "c\nd"}));
    // Longer than a block of sixteen bytes: breaks at, inside and after one, other non-ASCII between.
    EXPECT_EQ(Whitespace::split("Sixteen bytes ok\nthen a caf\u00e9 line\u2028and one more\r", Set::newline),
              (Pieces{"Sixteen bytes ok", "then a caf\u00e9 line", "and one more", ""}));
    // The no-break space at offset 20 is two bytes long and must split the text as a plain space
    // does.
    EXPECT_EQ(Whitespace::split("a long line of words\u00A0with\tbreaks", Set::horizontal),
              (Pieces{"a", "long", "line", "of", "words", "with", "breaks"}));
}

TEST(Whitespace, CollapsesRunsToSingleSpaces) {
    EXPECT_EQ(Whitespace::collapsed("  Ship \t on\u00A0\u00A0Friday.\n"), "Ship on Friday.");
    // With the horizontal set the line break is content and stays; the default set above removes
    // it.
    EXPECT_EQ(Whitespace::collapsed("a\nb  c", Set::horizontal), "a\nb c");
    EXPECT_EQ(Whitespace::collapsed(" \u3000 "), "");
}

}  // namespace
}  // namespace nolt
