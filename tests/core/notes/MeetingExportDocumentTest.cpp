/*
 * Checks how an export document, made of a title, a subtitle and a list of blocks, is written out
 * as Markdown and as plain text. The first test covers the smallest unit, a run of styled text;
 * the second renders whole documents in both forms from one table. Much of what is pinned down is
 * white space: which blocks touch, where a blank line goes, and what is left when a part is empty.
 */
#include "core/notes/MeetingExportDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Document = MeetingExportDocument;
using TextRun = Document::Run;

TEST(MeetingExportDocumentTest, RunMarkdownKeepsSpacesOutsideTheMarkers) {
    struct Case {
        TextRun run;
        std::string markdown;
    };
    // The first flag means bold, the second italic, and bold wins when both are set. Markdown does
    // not read `** Done **` as emphasis, so outer spaces move outside the markers. Only plain
    // spaces are put back: an outer tab or no-break space next to styled text is dropped. A run
    // with nothing but spaces gets no markers, and a line break inside the text stays.
    const std::vector<Case> cases = {
        {{"plain  text "}, "plain  text "},
        {{" Done ", true}, " **Done** "},
        {{"later", false, true}, "_later_"},
        {{"later", true, true}, "**later**"},
        {{"   ", true}, "   "},
        {{"\tnote", false, true}, "_note_"},
        {{"\u00A0note\u00A0 ", false, true}, "_note_ "},
        {{"a\nb", true}, "**a\nb**"},
        {{"", true}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.text);
        EXPECT_EQ(Document::markdown(std::vector<TextRun>{c.run}), c.markdown);
    }
    // Runs are joined without a separator, so the second one brings its own leading space, which
    // ends up before the underscore.
    EXPECT_EQ(Document::markdown({{"Ship it."}, {" ✓ confirmed 00:42", false, true}}), "Ship it. _✓ confirmed 00:42_");
}

// Pairs one document with both renderings, so the two formats cannot drift apart unnoticed for the
// same input.
struct DocumentCase {
    std::string name;
    Document document;
    std::string markdown;
    std::string plainText;
};

TEST(MeetingExportDocumentTest, RendersMarkdownAndPlainText) {
    // Neighbouring bullets, or neighbouring quotes, share a block; other neighbours get a blank
    // line between them. Bullets indent two spaces per level, so level 2 gives four, and -1 counts
    // as 0. Headings use one more `#` than their level, held between one and six: level 3 gives
    // four, 9 gives six, -4 gives one. Plain text drops markers and rules but keeps the subtitle's
    // line even when it is blank. An empty paragraph vanishes from Markdown and leaves an empty
    // line in plain text.
    const std::vector<DocumentCase> cases = {
        {"empty", {}, "#\n", "\n"},
        {"title and subtitle",
         {"Weekly sync", "Monday · 30 min", {}},
         "# Weekly sync\n\nMonday · 30 min\n",
         "Weekly sync\nMonday · 30 min"},
        {"bullets stay together and are set apart from a paragraph",
         {"T", "", {Document::Bullet{{{"a"}}, 0}, Document::Bullet{{{"b"}}, 2}, Document::Paragraph{{{"p"}}}}},
         "# T\n\n- a\n    - b\n\np\n",
         "T\n\na\nb\np"},
        {"a bullet before a quote, a heading and a rule",
         {"T",
          "",
          {Document::Bullet{{{"a"}}, -1}, Document::Quote{"00:42", "Ana", "Ship it."},
           Document::Quote{"01:00", "Bo", "Yes."}, Document::Heading{1, "H"}, Document::Bullet{{{"b"}}, 0},
           Document::Rule{}}},
         "# T\n\n- a\n\n> **[00:42] Ana:** Ship it.\n> **[01:00] Bo:** Yes.\n\n## H\n\n- b\n\n---\n",
         "T\n\na\n[00:42] Ana: Ship it.\n[01:00] Bo: Yes.\nH\nb"},
        {"heading levels",
         {"T",
          "",
          {Document::Heading{3, "three"}, Document::Heading{9, "nine"}, Document::Heading{0, "zero"},
           Document::Heading{-4, "negative"}}},
         "# T\n\n#### three\n\n###### nine\n\n# zero\n\n# negative\n",
         "T\n\nthree\nnine\nzero\nnegative"},
        {"code counts as a list line by how it begins",
         {"T", "", {Document::Code{"  indented\n- not a list"}, Document::Code{"x"}}},
         "# T\n\n```\n  indented\n- not a list\n\n```\n\n```\nx\n```\n",
         "T\n\n  indented\n- not a list\nx"},
        {"nothing is escaped",
         {"A *b*", "<i>", {Document::Paragraph{{{"# not a heading", false, false}, {" _x_", true}}}}},
         "# A *b*\n\n<i>\n\n# not a heading **_x_**\n",
         "A *b*\n<i>\n# not a heading _x_"},
        {"an empty paragraph", {"T", "", {Document::Paragraph{}}}, "# T\n", "T\n\n"},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.document.markdown(), c.markdown);
        EXPECT_EQ(c.document.plainText(), c.plainText);
    }
}

}  // namespace
}  // namespace nolt
