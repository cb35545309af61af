/*
 * Feeds note text through styledText and plainText and compares both results with written-out
 * expectations, so the two readings of the same marks are held together row by row. One table
 * covers ordinary Markdown, the other covers text that looks like HTML and links with refused
 * schemes. A last test runs very long unbalanced input and checks just coarse facts about the
 * output.
 */
#include "app/base/NoteMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

struct Case {
    std::string text;
    std::string styled;
    std::string plain;
};

// The second of two spaces becomes a non-breaking one because rich text would fold the pair into
// one, while plainText leaves both as typed. An asterisk with no partner and underscores inside a
// word stay literal.
TEST(NoteMarkupTest, RendersInlineMarkdownAndKeepsBlockSyntaxAsWritten) {
    const Case cases[] = {
        {"**Ship** on *Friday*", "<b>Ship</b> on <i>Friday</i>", "Ship on Friday"},
        {"__bold__ and _it_ and ~~gone~~", "<b>bold</b> and <i>it</i> and <s>gone</s>", "bold and it and gone"},
        {"`a < b` code", "<tt>a &lt; b</tt> code", "a < b code"},
        {"*a **b** c*", "<i>a <b>b</b> c</i>", "a b c"},
        {"## not a heading | cell |", "## not a heading | cell |", "## not a heading | cell |"},
        {"two  spaces", "two &nbsp;spaces", "two  spaces"},
        {"line\nbreak", "line<br>break", "line\nbreak"},
        {"*unbalanced and snake_case_name", "*unbalanced and snake_case_name", "*unbalanced and snake_case_name"},
        {"\\*not em\\*", "*not em*", "*not em*"},
        {"[site](https://example.org/a?b=1&c=2)", "<a href=\"https://example.org/a?b=1&amp;c=2\">site</a>", "site"},
        {"[mail](mailto:a@example.org)", "<a href=\"mailto:a@example.org\">mail</a>", "mail"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteMarkup::styledText(c.text), c.styled) << c.text;
        EXPECT_EQ(NoteMarkup::plainText(c.text), c.plain) << c.text;
    }
}

// Entities in the input are escaped again, so &lt; comes out as &amp;lt; and the reader sees the
// four characters that were typed. A link with a refused scheme, in either letter case, keeps its
// label and loses the anchor.
TEST(NoteMarkupTest, HostileNoteTextNeverBecomesMarkup) {
    const Case cases[] = {
        {"<b>bold</b><img src=x onerror=alert(1)>", "&lt;b&gt;bold&lt;/b&gt;&lt;img src=x onerror=alert(1)&gt;",
         "<b>bold</b><img src=x onerror=alert(1)>"},
        {"&lt; &amp; &#60;", "&amp;lt; &amp;amp; &amp;#60;", "&lt; &amp; &#60;"},
        {"[click](javascript:alert(1))", "click", "click"},
        {"[click](JAVASCRIPT:alert(1))", "click", "click"},
        {"[x](data:text/html,<script>)", "x", "x"},
        {"[q](https://a.example/\"onmouseover=\"x)", "<a href=\"https://a.example/&quot;onmouseover=&quot;x\">q</a>",
         "q"},
        {"**<script>alert(1)</script>**", "<b>&lt;script&gt;alert(1)&lt;/script&gt;</b>", "<script>alert(1)</script>"},
        {"`</tt><a href=x>`", "<tt>&lt;/tt&gt;&lt;a href=x&gt;</tt>", "</tt><a href=x>"},
        {"[**<i>**](https://ok.example)", "<a href=\"https://ok.example\"><b>&lt;i&gt;</b></a>", "<i>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteMarkup::styledText(c.text), c.styled) << c.text;
        EXPECT_EQ(NoteMarkup::plainText(c.text), c.plain) << c.text;
    }
    EXPECT_EQ(NoteMarkup::escaped("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
}

TEST(NoteMarkupTest, HugeAndDeeplyNestedInputStaysLinear) {
    std::string lone = "`";
    for (int i = 0; i < 100'000; ++i) lone += "* [ _ ~~ (";
    std::string nested;
    for (int i = 0; i < 50'000; ++i) nested += "*a **";
    std::string links;
    for (int i = 0; i < 50'000; ++i) links += "[a](";
    const std::string styled = NoteMarkup::styledText(lone);
    const std::string deep = NoteMarkup::styledText(nested);
    const std::string open = NoteMarkup::styledText(links);
    // The input holds no angle bracket of its own, so finding one would mean that an unmatched
    // mark had produced a tag.
    EXPECT_EQ(styled.find('<'), std::string::npos);
    EXPECT_EQ(open.find('<'), std::string::npos);
    EXPECT_FALSE(deep.empty());
}

}  // namespace
}  // namespace nolt
