/*
 * Builds Office archives in memory, writes them to a temporary folder and checks the text and note
 * that extraction returns. Small helpers produce the XML of slides, presentations and worksheets,
 * so a test states just the part that matters to it. The fixture's `extract` zips the entries and
 * runs the reader, while tests that damage an archive or use one made by pandoc call the reader
 * directly. The later tests feed in hostile or oversized input and expect no text at all, with a
 * note telling unreadable files from those over a limit.
 */
#include "app/documents/OfficeMaterialText.h"

#include "support/TestSupport.h"
#include "support/app/MaterialFixtures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

namespace nolt {
namespace {

using test::ZipEntry;

// The notes are spelled out here instead of taken from the code under test, so a change of wording
// shows up as a failure.
constexpr std::string_view kUnreadable =
    "Could not read searchable text from this Office file; the original is still attached.";
constexpr std::string_view kExceeds =
    "Office text exceeds the local indexing limit; the original file is still attached.";
// Begins with a space because it is appended to "Text indexed locally."
constexpr std::string_view kFormulaSentence =
    " Formula results come from saved workbook values; open the file to verify them.";

// Texts go into the XML unescaped, so callers must not pass "<" or "&" as plain characters.
std::string paragraphs(std::initializer_list<std::string_view> texts) {
    std::string body;
    for (std::string_view text : texts) body += fmt::format("<a:p><a:r><a:t>{}</a:t></a:r></a:p>", text);
    return body;
}

// The namespace values are short made-up names, so reading a slide must not depend on the real
// namespace URIs.
std::string slide(std::initializer_list<std::string_view> texts) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:sld xmlns:a=\"a\" xmlns:p=\"p\"><p:cSld><p:spTree>" +
           paragraphs(texts) + "</p:spTree></p:cSld></p:sld>";
}

// A presentation listing `order` (slide file numbers) through its relationships.
std::vector<ZipEntry> presentation(const std::vector<int>& order, int slides) {
    // `order` is what the presentation lists and `slides` is how many slide files exist. Keeping
    // them apart lets a test list a slide that has no file, as `presentation({1, 2}, 1)` does.
    std::string list;
    std::string relationships;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The relationship id ties list position to file: for the order {2, 1, 3}, rId1 leads to
        // slide2.xml, rId2 to slide1.xml and rId3 to slide3.xml.
        list += fmt::format("<p:sldId id=\"{}\" r:id=\"rId{}\"/>", 256 + i, i + 1);
        relationships +=
            fmt::format("<Relationship Id=\"rId{}\" Type=\"slide\" Target=\"slides/slide{}.xml\"/>", i + 1, order[i]);
    }
    // The external relationship comes first and no slide refers to it, so the reader has to get
    // past it without harm to the others.
    std::vector<ZipEntry> entries = {
        {"ppt/presentation.xml",
         "<p:presentation xmlns:p=\"p\" xmlns:r=\"r\"><p:sldIdLst>" + list + "</p:sldIdLst></p:presentation>"},
        {"ppt/_rels/presentation.xml.rels",
         "<Relationships><Relationship Id=\"rIdX\" TargetMode=\"External\" Target=\"http://example.invalid\"/>" +
             relationships + "</Relationships>"},
    };
    for (int n = 1; n <= slides; ++n) {
        // The text names the file number, so a test can tell which file was read regardless of the
        // label it was given.
        entries.push_back({fmt::format("ppt/slides/slide{}.xml", n), slide({fmt::format("Slide file {}", n)})});
    }
    return entries;
}

// Takes raw cell XML. The size tests pass plain spaces instead, to make a part large without
// adding cells.
std::string sheet(const std::string& cells) {
    return "<worksheet xmlns=\"x\"><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
}

class OfficeMaterialTextTest : public testing::Test {
protected:
    // The type serves as both file extension and reader argument. Calls with the same type in one
    // test write to the same path, so an earlier archive does not survive the next call.
    MeetingMaterialText::Extraction extract(const std::vector<ZipEntry>& entries, std::string_view type) {
        const auto file = folder_ / fmt::format("material.{}", type);
        test::writeZip(file, entries);
        return OfficeMaterialText::extract(file, type);
    }

    test::TemporaryDirectory folder_;
};

TEST_F(OfficeMaterialTextTest, ReadsTheBodyOfADocumentMadeByPandoc) {
    const auto markdown = folder_ / "notes.md";
    test::writeFile(
        markdown,
        "# Launch review\n\nThe launch moves to *March*.\n\n| Owner | Task |\n|---|---|\n| Dana | Budget |\n");
    const auto docx = folder_ / "notes.docx";
    test::runTool("pandoc", {markdown.string(), "-o", docx.string()});

    const auto extraction = OfficeMaterialText::extract(docx, "docx");
    // Table cells are paragraphs of their own, so they appear one per line, row by row. Heading
    // and emphasis marks leave no trace in the text.
    EXPECT_EQ(extraction.text, "Launch review\nThe launch moves to March.\nOwner\nTask\nDana\nBudget");
    EXPECT_EQ(extraction.note, "Text indexed locally.");
}

TEST_F(OfficeMaterialTextTest, ParagraphsKeepTabsAndBreaksAndSkipBlankOnes) {
    // A tab element becomes a tab character, a break becomes a space, and the trailing space of
    // "next " is trimmed. The second paragraph holds nothing but whitespace and gives no empty
    // line, and deleted text is skipped. Of the nested paragraphs just "inner" is expected,
    // without "outer" or "after".
    const std::string body =
        "<w:document xmlns:w=\"w\"><w:body>"
        "<w:p><w:r><w:t>Left</w:t><w:tab/><w:t>right</w:t><w:br/><w:t xml:space=\"preserve\">next </w:t></w:r></w:p>"
        "<w:p><w:r><w:tab/><w:t xml:space=\"preserve\">   </w:t></w:r></w:p>"
        "<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:r><w:t>kept</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>outer</w:t></w:r><w:p><w:r><w:t>inner</w:t></w:r></w:p><w:r><w:t>after</w:t></w:r></w:p>"
        "</w:body></w:document>";
    const auto extraction = extract({{"word/document.xml", body}}, "docx");
    EXPECT_EQ(extraction.text, "Left\tright next\nkept\ninner");
}

TEST_F(OfficeMaterialTextTest, SlidesFollowTheListedOrderAndAreLabelledByPosition) {
    const auto extraction = extract(presentation({2, 1, 3}, 3), "pptx");
    // Labels count positions in the list, so slide2.xml, listed first, is labelled Slide 1.
    EXPECT_EQ(extraction.text, "[Slide 1]\nSlide file 2\n\n[Slide 2]\nSlide file 1\n\n[Slide 3]\nSlide file 3");
    EXPECT_EQ(extraction.note, "Text indexed locally.");
}

TEST_F(OfficeMaterialTextTest, WithoutRelationshipsSlidesGoByFileNumber) {
    std::vector<ZipEntry> entries;
    // Added out of order, with 10 before 9, so neither archive order nor a comparison of names as
    // text (which puts 10 before 9) gives the expected result.
    for (int n : {10, 9, 1})
        entries.push_back({fmt::format("ppt/slides/slide{}.xml", n), slide({fmt::format("s{}", n)})});
    // The leading zero keeps this name from counting as a numbered slide, so its text must not
    // appear.
    entries.push_back({"ppt/slides/slide03.xml", slide({"not a numbered part"})});
    entries.push_back({"ppt/presentation.xml", "<p:presentation xmlns:p=\"p\"/>"});
    const auto extraction = extract(entries, "pptx");
    // Without a list the label is the file's own number, which is why the labels run 1, 9, 10 and
    // not 1, 2, 3.
    EXPECT_EQ(extraction.text, "[Slide 1]\ns1\n\n[Slide 9]\ns9\n\n[Slide 10]\ns10");
}

TEST_F(OfficeMaterialTextTest, ReadsTheFirstHundredSlides) {
    std::vector<int> order;
    for (int n = 1; n <= 101; ++n) order.push_back(n);
    const auto extraction = extract(presentation(order, 101), "pptx");
    ASSERT_TRUE(extraction.text);
    // Slide 100 is the last one read. The two checks below confirm that slide 101 is left out of
    // the text and counted in the note.
    EXPECT_NE(extraction.text->find("[Slide 100]\nSlide file 100"), std::string::npos);
    EXPECT_EQ(extraction.text->find("Slide file 101"), std::string::npos);
    EXPECT_EQ(extraction.note, "Text indexed locally. 1 later slide were not indexed.");
}

TEST_F(OfficeMaterialTextTest, CellsShowTheirValuesUnderSheetLabels) {
    // Shared-string cells hold an index: 0 gives "Travel", and "+1" is accepted as 1, whose two
    // runs join into "Rich text". Index 7 is past the table and index 2 is an empty string, so D1
    // and I1 are left out. The targets cover both a path relative to the workbook and one starting
    // at the archive root.
    const std::vector<ZipEntry> entries = {
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Q1 budget\" sheetId=\"1\" r:id=\"rId1\"/>"
         "<sheet name=\" \n \" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         "<sst><si><t>Travel</t></si><si><r><t>Rich </t></r><r><t>text</t></r></si><si><t/></si></sst>"},
        {"xl/worksheets/sheet1.xml",
         sheet("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1250.5</v></c><c r=\"C1\" t=\"s\"><v>+1</v></c>"
               "<c r=\"D1\" t=\"s\"><v>7</v></c><c r=\"E1\" t=\"b\"><v>0</v></c><c r=\"F1\" t=\"b\"><v>1</v></c>"
               "<c r=\"G1\" t=\"inlineStr\"><is><t>Inline</t></is></c><c r=\"H1\"><f>SUM(B1:B9)</f><v>99</v></c>"
               "<c r=\"I1\" t=\"s\"><v>2</v></c>")},
        {"xl/worksheets/sheet2.xml", sheet("<c t=\"str\"><v>hidden value</v></c>")},
    };
    const auto extraction = extract(entries, "xlsx");
    // The second sheet's name is blank, so its position supplies the label, and being hidden does
    // not exclude it. A cell without a reference is labelled "Cell".
    EXPECT_EQ(extraction.text,
              "[Sheet Q1 budget]\nA1: Travel\nB1: 1250.5\nC1: Rich text\nE1: FALSE\nF1: TRUE\nG1: Inline\nH1: 99"
              "\n\n[Sheet 2]\nCell: hidden value");
    // H1 carries a formula, and its saved value 99 is shown in place of the formula itself. That
    // is why the note gains the extra sentence.
    EXPECT_EQ(extraction.note, "Text indexed locally." + std::string(kFormulaSentence));
}

TEST_F(OfficeMaterialTextTest, NotesForEmptyAndBrokenDocuments) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        std::string_view type;
        std::string note;
    };
    const std::string workbook =
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Chart\" r:id=\"rId1\"/></sheets></workbook>";
    // A workbook that can be read but has blank cells gets its own note; the other cases are
    // unreadable. The chart sheet case also holds a worksheet with a value, which must not be
    // picked up because the workbook does not list it. One missing slide out of two makes the
    // whole presentation unreadable, so a partial text is never passed off as complete.
    const std::vector<Case> cases = {
        {"empty workbook",
         {{"xl/worksheets/sheet1.xml", sheet("<c r=\"A1\"><v> </v></c>")}},
         "xlsx",
         "No searchable text found in this Office file; the original is still attached."},
        {"no body", {{"word/other.xml", "<w:document/>"}}, "docx", std::string(kUnreadable)},
        {"no slides", {{"ppt/presentation.xml", "<p/>"}}, "pptx", std::string(kUnreadable)},
        {"chart sheet",
         {{"xl/workbook.xml", workbook},
          {"xl/_rels/workbook.xml.rels",
           "<Relationships><Relationship Id=\"rId1\" Target=\"chartsheets/sheet1.xml\"/></Relationships>"},
          {"xl/worksheets/sheet1.xml", sheet("<c r=\"A1\"><v>1</v></c>")}},
         "xlsx",
         std::string(kUnreadable)},
        {"listed slide missing", presentation({1, 2}, 1), "pptx", std::string(kUnreadable)},
        {"not well-formed",
         {{"word/document.xml", "<w:document><w:p></w:document>"}},
         "docx",
         std::string(kUnreadable)},
        {"not UTF-8 or UTF-16",
         {{"word/document.xml", "<w:document>\xC3(</w:document>"}},
         "docx",
         std::string(kUnreadable)},
    };
    for (const Case& c : cases) {
        const auto extraction = extract(c.entries, c.type);
        EXPECT_EQ(extraction.text, std::nullopt) << c.what;
        EXPECT_EQ(extraction.note, c.note) << c.what;
    }
}

TEST_F(OfficeMaterialTextTest, ReadsAPartInUtf16) {
    std::string utf16 = "\xFF\xFE";
    // Every character here fits in one 16-bit unit, so no surrogate pairs are needed. The low byte
    // goes first to match the byte order mark: U+00E9 becomes E9 00.
    for (char32_t c : std::u32string(U"<w:document xmlns:w=\"w\"><w:p><w:t>caf\u00E9</w:t></w:p></w:document>")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(extract({{"word/document.xml", utf16}}, "docx").text, "caf\u00E9");
}

TEST_F(OfficeMaterialTextTest, RefusesDocumentTypeDeclarationsAndNeverResolvesEntities) {
    const auto secret = folder_ / "secret.txt";
    // The file really exists with known content, so an entity that was resolved would have
    // something to return.
    test::writeFile(secret, "do not read me");
    // The three bodies try an external file entity, an entity that expands to ten copies of
    // another, and an external document type. The last has no entities, so the declaration alone
    // must be enough for refusal.
    const std::vector<std::string> bodies = {
        "<!DOCTYPE w:document [<!ENTITY x SYSTEM \"file://" + secret.string() +
            "\">]><w:document><w:p><w:t>&x;</w:t></w:p></w:document>",
        "<!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<w:document><w:p><w:t>&b;</w:t></w:p></w:document>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE w:document SYSTEM \"http://example.invalid/x.dtd\"><w:document/>",
    };
    for (const std::string& body : bodies) {
        const auto extraction = extract({{"word/document.xml", body}}, "docx");
        EXPECT_EQ(extraction.text, std::nullopt) << body;
        EXPECT_EQ(extraction.note, kUnreadable) << body;
    }
    // Without a declaration an entity reference stays unresolved text.
    const auto plain =
        extract({{"word/document.xml", "<w:document><w:p><w:t>&x; &amp;</w:t></w:p></w:document>"}}, "docx");
    // The predefined &amp; is still decoded, while the undeclared &x; stays as written and does
    // not make the part unreadable.
    EXPECT_EQ(plain.text, "&x; &");
}

TEST_F(OfficeMaterialTextTest, EntriesOutsideTheKnownPartsAreNeverRead) {
    // These names resemble the document body's path without being equal to it. The result is the
    // same as for an archive with no body, so names must not be normalised into a match.
    const std::vector<ZipEntry> entries = {
        {"../word/document.xml", "<w:document><w:p><w:t>escaped</w:t></w:p></w:document>"},
        {"word/../word/document.xml", "<w:document><w:p><w:t>dotted</w:t></w:p></w:document>"},
        {"/word/document.xml", "<w:document><w:p><w:t>rooted</w:t></w:p></w:document>"},
    };
    const auto extraction = extract(entries, "docx");
    EXPECT_EQ(extraction.text, std::nullopt);
    EXPECT_EQ(extraction.note, kUnreadable);
}

TEST_F(OfficeMaterialTextTest, CountsEveryEntryUpToTenThousand) {
    for (const std::size_t count : {std::size_t{10'000}, std::size_t{10'001}}) {
        std::vector<ZipEntry> entries = {{"word/document.xml", "<w:document><w:p><w:t>body</w:t></w:p></w:document>"}};
        // Starts at 1 because the body is already the first entry, which makes the total exactly
        // `count`. The added entries hold no data, so the number of entries is what trips the
        // limit.
        for (std::size_t i = 1; i < count; ++i) entries.push_back({fmt::format("media/{}/", i), "", true});
        const auto extraction = extract(entries, "docx");
        EXPECT_EQ(extraction.note, count == 10'000 ? "Text indexed locally." : std::string(kExceeds)) << count;
    }
}

TEST_F(OfficeMaterialTextTest, BoundsWhatPartsInflateTo) {
    // The text alone is one byte over the 6,000,000 limit, yet a run of one letter compresses to a
    // small archive. A check on the file's size on disk would miss it.
    const std::string bomb = "<w:document><w:p><w:t>" + std::string(6'000'001, 'a') + "</w:t></w:p></w:document>";
    // 5,500,000 bytes is under the limit for a single part, but three such sheets make 16,500,000
    // and pass the 15,000,000 limit for the parts together.
    const std::string part(5'500'000, ' ');
    // Grown past 6,000,000 bytes although the worksheet is empty, so the limit must hold for the
    // string table as well as for sheets.
    auto strings = std::string("<sst>");
    while (strings.size() < 6'100'000) strings += "<si><t>x</t></si>";
    strings += "</sst>";
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        std::string_view type;
    };
    const std::vector<Case> cases = {
        {"a part past 6,000,000 bytes", {{"word/document.xml", bomb}}, "docx"},
        {"a huge shared-strings table",
         {{"xl/sharedStrings.xml", strings}, {"xl/worksheets/sheet1.xml", sheet("")}},
         "xlsx"},
        {"parts past 15,000,000 bytes together",
         {{"xl/worksheets/sheet1.xml", sheet(part)},
          {"xl/worksheets/sheet2.xml", sheet(part)},
          {"xl/worksheets/sheet3.xml", sheet(part)}},
         "xlsx"},
    };
    for (const Case& c : cases) {
        const auto extraction = extract(c.entries, c.type);
        EXPECT_EQ(extraction.text, std::nullopt) << c.what;
        // Going over a limit gives its own note, and no text from the parts read before it is
        // returned.
        EXPECT_EQ(extraction.note, kExceeds) << c.what;
    }
}

// Rewrites the uncompressed size of every entry, in its local header and in the central
// directory alike, so that the archive stays consistent but lies about what inflates.
void declareSize(const std::filesystem::path& archive, std::uint32_t size) {
    std::string bytes = test::readFile(archive);
    // Finds headers by their signature instead of parsing the archive, then overwrites four bytes
    // at a fixed distance from it. The search resumes after the signature, so archives with
    // several entries are covered.
    const auto patch = [&](std::string_view signature, std::size_t offset) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            // ZIP numbers are stored with the low byte first: a size of 1,000 is written as E8 03
            // 00 00.
            for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    };
    // In the ZIP format the uncompressed size lies 22 bytes into a local header and 24 bytes into
    // a central directory entry. Both must be changed, or the mismatch itself could be the reason
    // for refusal.
    patch(std::string_view("PK\x03\x04", 4), 22);
    patch(std::string_view("PK\x01\x02", 4), 24);
    test::writeFile(archive, bytes);
}

TEST_F(OfficeMaterialTextTest, APartWhoseDeclaredSizeLiesStopsAtTheBound) {
    const auto file = folder_ / "bomb.docx";
    test::writeZip(file, {{"word/document.xml",
                           "<w:document><w:p><w:t>" + std::string(7'000'000, 'a') + "</w:t></w:p></w:document>"}});
    // Must follow `writeZip`, which records the true size. A reader that believed the declared
    // 1,000 bytes would let more than 7,000,000 through, so the limit has to count the bytes
    // actually inflated.
    declareSize(file, 1'000);
    const auto extraction = OfficeMaterialText::extract(file, "docx");
    EXPECT_EQ(extraction.text, std::nullopt);
    EXPECT_EQ(extraction.note, kExceeds);
}

TEST_F(OfficeMaterialTextTest, ADamagedPartIsNotRead) {
    const auto file = folder_ / "damaged.docx";
    test::writeZip(file, {{"word/document.xml",
                           "<w:document><w:p><w:t>" + std::string(2'000, 'a') + "</w:t></w:p></w:document>"}});
    std::string bytes = test::readFile(file);
    // The local header takes 30 bytes and the name 17, so byte 60 lies past both. Exclusive or
    // with a nonzero value is certain to change the byte.
    bytes[60] = static_cast<char>(bytes[60] ^ 0x5A);  // inside the deflated data
    test::writeFile(file, bytes);
    const auto extraction = OfficeMaterialText::extract(file, "docx");
    EXPECT_EQ(extraction.text, std::nullopt);
    EXPECT_EQ(extraction.note, kUnreadable);

    // Replaces the damaged archive at the same path. Content that is no archive at all gets the
    // same note as a damaged part.
    test::writeFile(file, "not a zip archive");
    EXPECT_EQ(OfficeMaterialText::extract(file, "docx").note, kUnreadable);
}

}  // namespace
}  // namespace nolt
