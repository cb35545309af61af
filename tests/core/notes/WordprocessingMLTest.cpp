/*
 * Checks the XML parts that make up a word-processing document. parts turns a title, a subtitle
 * and a list of blocks into six parts in a fixed order, of which only the main document varies
 * with the content. The tests compare the fixed parts with fixture files, the main part with
 * literal XML block by block, and finally parse every part to show that difficult text cannot
 * break the markup.
 */
#include "core/notes/WordprocessingML.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Document = MeetingExportDocument;

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// Sizes are in twentieths of a point: 12240 by 15840 is 8.5 by 11 inches, and a margin of 1440 is
// one inch.
constexpr std::string_view kSectionProperties =
    R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" )"
    R"(w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr>)";

// Index 3 is word/document.xml. The test of the fixed parts pins that order, so a new part placed
// ahead of it would break this helper.
std::string documentPart(const Document& document) { return WordprocessingML::parts(document)[3].xml; }

// The paragraphs between the title paragraph (and subtitle, when there is one) and the section
// properties.
std::string bodyAfterTitle(const Document& document) {
    const std::string xml = documentPart(document);
    // 6 is the length of "</w:p>", so the result starts right after the first paragraph. A title
    // paragraph is written even for an empty title, and a subtitle stays in the result.
    const std::size_t start = xml.find("</w:p>") + 6;
    return xml.substr(start, xml.find("<w:sectPr>") - start);
}

std::string fixture(std::string_view name) {
    return test::readFile(test::fixturesDirectory() / "notes" / "docx" / std::string(name));
}

TEST(WordprocessingMLTest, FixedPartsAreTheSameForEveryDocument) {
    const std::vector<WordprocessingML::Part> first = WordprocessingML::parts({"One", "", {}});
    const std::vector<WordprocessingML::Part> second =
        WordprocessingML::parts({"Two", "Sub", {Document::Heading{1, "H"}, Document::Rule{}}});
    // Pairs a part's path with its fixture file. An empty file name marks the part that depends on
    // the content.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"[Content_Types].xml", "content-types.xml"},
        {"_rels/.rels", "package.rels"},
        {"word/_rels/document.xml.rels", "document.xml.rels"},
        {"word/document.xml", ""},
        {"word/styles.xml", "styles.xml"},
        {"word/numbering.xml", "numbering.xml"},
    };
    // Stops here on a wrong count, because the loop indexes both lists up to expected.size().
    ASSERT_EQ(first.size(), expected.size());
    ASSERT_EQ(second.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(first[i].path, expected[i].first);
        EXPECT_EQ(second[i].path, expected[i].first);
        if (!expected[i].second.empty()) {
            EXPECT_EQ(first[i].xml, fixture(expected[i].second));
            EXPECT_EQ(second[i].xml, first[i].xml);
        }
    }
    // Guards against a main part that ignores its input, which the loop skips.
    EXPECT_NE(first[3].xml, second[3].xml);
}

TEST(WordprocessingMLTest, MinimalDocumentHoldsOnlyTheTitle) {
    EXPECT_EQ(documentPart({"T", "", {}}),
              std::string(kDeclaration) +
                  R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
                  R"(<w:p><w:pPr><w:pStyle w:val="Title"/></w:pPr><w:r><w:t xml:space="preserve">T</w:t></w:r></w:p>)" +
                  std::string(kSectionProperties) + "</w:body></w:document>");
    EXPECT_EQ(
        bodyAfterTitle({"", "Sub", {}}),
        R"(<w:p><w:pPr><w:pStyle w:val="Subtitle"/></w:pPr><w:r><w:t xml:space="preserve">Sub</w:t></w:r></w:p>)");
    // An empty title still gives a run with empty text, so the title paragraph is not left out.
    EXPECT_NE(documentPart({"", "", {}}).find(R"(<w:r><w:t xml:space="preserve"></w:t></w:r>)"), std::string::npos);
}

TEST(WordprocessingMLTest, WritesEachBlockAsItsParagraphs) {
    struct Case {
        std::string name;
        Document::Block block;
        std::string xml;
    };
    // The preserve attribute keeps outer spaces, such as the one that starts " Ship it." after the
    // speaker's name.
    const std::string t = R"(<w:t xml:space="preserve">)";
    // Values out of range are brought to the nearest style: heading level 0 becomes Heading1 and 5
    // becomes Heading3, while bullet indent 3 gives list level 2 and -2 gives level 0. Code gets
    // one paragraph per line, so "a\n\nc" makes three, the middle one with empty text.
    const std::vector<Case> cases = {
        {"heading level 0", Document::Heading{0, "H"},
         R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r>)" + t + "H</w:t></w:r></w:p>"},
        {"heading level 5", Document::Heading{5, "H"},
         R"(<w:p><w:pPr><w:pStyle w:val="Heading3"/></w:pPr><w:r>)" + t + "H</w:t></w:r></w:p>"},
        {"paragraph with styled runs", Document::Paragraph{{{"a"}, {"b", true}, {"c", false, true}, {"d", true, true}}},
         "<w:p><w:r>" + t + "a</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>" + t + "b</w:t></w:r>" +
             "<w:r><w:rPr><w:i/></w:rPr>" + t + "c</w:t></w:r><w:r><w:rPr><w:b/><w:i/></w:rPr>" + t +
             "d</w:t></w:r></w:p>"},
        {"paragraph without runs", Document::Paragraph{}, "<w:p></w:p>"},
        {"bullet indent 3", Document::Bullet{{{"x"}}, 3},
         R"(<w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:numPr><w:ilvl w:val="2"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r>)" +
             t + "x</w:t></w:r></w:p>"},
        {"bullet negative indent", Document::Bullet{{{"x"}}, -2},
         R"(<w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r>)" +
             t + "x</w:t></w:r></w:p>"},
        {"quote", Document::Quote{"03:25", "Ana", "Ship it."},
         R"(<w:p><w:pPr><w:pStyle w:val="Quote"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>)" + t +
             "[03:25] Ana:</w:t></w:r><w:r>" + t + " Ship it.</w:t></w:r></w:p>"},
        {"code of three lines", Document::Code{"a\n\nc"},
         R"(<w:p><w:pPr><w:pStyle w:val="Code"/></w:pPr><w:r>)" + t + "a</w:t></w:r></w:p>" +
             R"(<w:p><w:pPr><w:pStyle w:val="Code"/></w:pPr><w:r>)" + t + "</w:t></w:r></w:p>" +
             R"(<w:p><w:pPr><w:pStyle w:val="Code"/></w:pPr><w:r>)" + t + "c</w:t></w:r></w:p>"},
        {"empty code", Document::Code{""},
         R"(<w:p><w:pPr><w:pStyle w:val="Code"/></w:pPr><w:r>)" + t + "</w:t></w:r></w:p>"},
        {"rule", Document::Rule{},
         R"(<w:p><w:pPr><w:pBdr><w:bottom w:val="single" w:sz="6" w:space="1" w:color="AAAAAA"/></w:pBdr></w:pPr></w:p>)"},
        {"line feeds become spaces and text is escaped", Document::Paragraph{{{"a\nb & <c> \"d\" it's\f\x1b"}}},
         "<w:p><w:r>" + t + "a b &amp; &lt;c&gt; &quot;d&quot; it's</w:t></w:r></w:p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a subtitle the extracted part is exactly what the one block produced.
        EXPECT_EQ(bodyAfterTitle({"T", "", {c.block}}), c.xml);
    }
}

TEST(WordprocessingMLTest, EscapeDropsWhatXMLCannotHold) {
    // Tab, line feed and carriage return are legal in XML and stay, so line feeds in a paragraph
    // are turned into spaces outside escape.
    EXPECT_EQ(WordprocessingML::escape("tab\t lf\n cr\r"), "tab\t lf\n cr\r");
    // The length of 15 is given because the text holds a nul, where a plain literal would end. Nul
    // and bell are dropped; del is allowed in XML and stays.
    EXPECT_EQ(WordprocessingML::escape(std::string("nul\0 bell\a del\x7f", 15)), "nul bell del\x7f");
    // U+FFFE and U+FFFF are valid UTF-8 but not XML characters, so they go, while a U+FFFD already
    // in the text is kept.
    EXPECT_EQ(WordprocessingML::escape("\uFFFE\uFFFF\uFFFD é 🚀"), "\uFFFD é 🚀");
    // The lone lead byte is replaced, and the bracket after it is not swallowed.
    EXPECT_EQ(WordprocessingML::escape("bad \xC3( end"), "bad \uFFFD( end");
}

// Every part must be well-formed XML whatever the notes hold.
TEST(WordprocessingMLTest, PartsAreWellFormedXML) {
    // Puts markup characters, broken UTF-8, a control character and "]]>" into the different text
    // fields, since each block type writes its own text.
    const Document document{"Title <&>",
                            "Sub \"x\"",
                            {Document::Paragraph{{{"bad \xFF\xFE bytes \x01 and ]]> end"}}},
                             Document::Quote{"<t>", "&s", "\"q\""}, Document::Code{"<code>\n&"}}};
    for (const WordprocessingML::Part& part : WordprocessingML::parts(document)) {
        SCOPED_TRACE(part.path);
        EXPECT_TRUE(part.xml.starts_with(kDeclaration));
        // The line feed inside the code block must not reach the XML either; it ends one paragraph
        // and starts the next.
        EXPECT_EQ(part.xml.find('\n'), std::string::npos);
        pugi::xml_document parsed;
        const pugi::xml_parse_result result = parsed.load_buffer(part.xml.data(), part.xml.size());
        EXPECT_TRUE(result) << result.description() << " at " << result.offset;
    }
}

}  // namespace
}  // namespace nolt
