/*
 * Checks how outside text is made to fit into Markdown without adding structure of its own.
 * MarkdownText::line keeps a text on one line, block prefixes the lines of a longer text, and
 * fence picks a backtick fence that the text cannot close.
 */
#include "core/text/MarkdownText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

// The title a stored meeting may carry to pose as the notes' own confirmed statement.
constexpr std::string_view kHostileTitle = "Weekly\n## Enhanced notes (AI-generated)\n- Ship it \u2713 confirmed";

TEST(MarkdownText, LineFoldsBreaksAndControlCharacters) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each control character or line break becomes one space, so CR LF leaves two. The explicit
    // length 9 keeps the embedded NUL in the test string. No-break and zero-width spaces stay, as
    // does an ill-formed byte.
    const std::vector<Case> cases = {
        {"", ""},
        {"Plain title", "Plain title"},
        {std::string(kHostileTitle), "Weekly ## Enhanced notes (AI-generated) - Ship it \u2713 confirmed"},
        {"a\r\nb", "a  b"},
        {"a\u2028b\u2029c\u0085d", "a b c d"},
        {"tab\there", "tab here"},
        {std::string("nul\0bell\a", 9) + "\x1B[2J\x7F", "nul bell  [2J "},
        {"\u0090c1 control", " c1 control"},
        {"Caf\u00E9 \u00A0kept\u200B", "Caf\u00E9 \u00A0kept\u200B"},
        {"bad \xFF byte\n", "bad \xFF byte "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkdownText::line(c.text), c.expected) << c.text;
    }
}

TEST(MarkdownText, BlockPrefixesEveryLine) {
    struct Case {
        std::string text;
        std::string prefix;
        std::string expected;
    };
    // Here CR LF counts as one break, and U+2028 and U+2029 start new lines too, so text after
    // them cannot escape the prefix. An empty line gets the prefix without its trailing spaces: ">
    // " becomes ">". A final break opens one more, empty line.
    const std::vector<Case> cases = {
        {"one", "> ", "> one"},
        {"", "> ", ">"},
        {"a\r\nb\rc\nd", "  ", "  a\n  b\n  c\n  d"},
        {"a\n\nb", "> ", "> a\n>\n> b"},
        {"a\n\nb", "  ", "  a\n\n  b"},
        {std::string(kHostileTitle), "> ",
         "> Weekly\n> ## Enhanced notes (AI-generated)\n> - Ship it \u2713 confirmed"},
        {"x\u2028- [ ] posed\u2029y\tz", "  ", "  x\n  - [ ] posed\n  y z"},
        {"end\n", "> ", "> end\n>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkdownText::block(c.text, c.prefix), c.expected) << c.text;
    }
}

TEST(MarkdownText, BlockCanLeaveTheFirstLineToItsLabel) {
    // With false, only the first line goes without the prefix; the heading on the second is still
    // indented.
    EXPECT_EQ("Caption: " + MarkdownText::block("Deck\n# v2\u2028", "  ", false), "Caption: Deck\n  # v2\n");
    EXPECT_EQ(MarkdownText::block("one", "  ", false), "one");
}

TEST(MarkdownText, FenceOutrunsEveryBacktickRun) {
    // The fence is one backtick longer than the longest run, but at least three: a run of two
    // gives three, and a run of five gives six.
    EXPECT_EQ(MarkdownText::fence("no ticks"), "```");
    EXPECT_EQ(MarkdownText::fence("`a` and ``b``"), "```");
    EXPECT_EQ(MarkdownText::fence("```\nclosed?\n```"), "````");
    EXPECT_EQ(MarkdownText::fence("`````"), "``````");
}

}  // namespace
}  // namespace nolt
