/*
 * Runs text extraction on small files built in a temporary folder and compares the text and the
 * user-facing note with exact expectations. The fixture's `write` puts bytes on disk and `extract`
 * passes the path on with a shared file system, a recogniser and a time limit. PDFs, page images
 * and RTF come from the test helpers or pandoc, because their content must be genuine for the
 * parsers and recognition to work. Limits are tested on both sides where one step changes the
 * outcome. The last test leaves files aside and checks how extracted text is packed into a prompt.
 */
#include "app/documents/MeetingMaterialText.h"

#include "app/documents/TextRecognizer.h"
#include "core/files/PosixFileSystem.h"
#include "core/text/Graphemes.h"
#include "support/TestSupport.h"
#include "support/app/MaterialFixtures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace nolt {
namespace {

using namespace std::chrono_literals;
using Extraction = MeetingMaterialText::Extraction;

// Drawn into both the scanned PDF and the page images, so the words the recognition tests look for
// have to come from these two lines.
const test::PageLines kPage = {"Quarterly budget review with Dana", "The launch moves to March"};

// The words of `text`, lower-cased, for comparing what recognition read with what was drawn.
bool readsAbout(const std::optional<std::string>& text, std::initializer_list<std::string_view> words) {
    // Missing text counts as a mismatch, so a failed recognition fails the expectation instead of
    // dereferencing an empty optional.
    if (!text) return false;
    std::string lower = *text;
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // UTF-8 bytes above 0x7F can be. The wanted words are not lowered, so callers must pass them
    // in lower case.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view word : words) {
        // A plain substring search in no particular order, which tolerates differences in line
        // breaks and spacing between words.
        if (lower.find(word) == std::string::npos) return false;
    }
    return true;
}

class MeetingMaterialTextTest : public testing::Test {
protected:
    // The default leaves ample time for recognition; tests of the time bound pass 0s instead.
    Extraction extract(const std::filesystem::path& file, std::chrono::steady_clock::duration time = 120s) {
        return MeetingMaterialText::extract(file, files_, recognizer_, time);
    }
    // Returns the path so that a call can be nested directly inside `extract`.
    std::filesystem::path write(std::string_view name, std::string_view bytes) {
        const auto file = folder_ / name;
        test::writeFile(file, bytes);
        return file;
    }

    test::TemporaryDirectory folder_;
    PosixFileSystem files_;
    TextRecognizer recognizer_;
};

TEST_F(MeetingMaterialTextTest, FinishTrimsAndCutsByCharacters) {
    const std::string accented = "e\u0301";  // one character, two scalars
    std::string exact;
    // Each character takes 3 bytes, so `exact` is 40,000 characters but 80,000 scalars and 120,000
    // bytes. A limit counted in bytes or scalars would cut it and fail the first expectation.
    for (int i = 0; i < 40'000; ++i) exact += accented;
    // With its surrounding whitespace the input is 40,004 characters. Getting the uncut note back
    // shows that trimming happens before the limit is applied.
    EXPECT_EQ(MeetingMaterialText::finish(" \n" + exact + "\t\n", "empty"),
              (Extraction{exact, "Text indexed locally."}));
    EXPECT_EQ(MeetingMaterialText::finish(exact + "x", "empty"),
              (Extraction{exact, "Indexed the first 40000 characters; the original file is attached."}));
    // U+2003 is an em space, so trimming has to cover Unicode whitespace too. When nothing is
    // left, the second argument becomes the note.
    EXPECT_EQ(MeetingMaterialText::finish(" \n\u2003", "empty"), (Extraction{std::nullopt, "empty"}));
}

TEST_F(MeetingMaterialTextTest, ReadsPlainTextByLowerCasedExtension) {
    struct Case {
        std::string name;
        std::string bytes;
        Extraction expected;
    };
    // The UTF-16 case passes its length of 6 because the zero bytes would otherwise end the string
    // early: a byte order mark and two code units give "hi". In binary.txt, 0xC3 opens a two-byte
    // sequence that "(" cannot complete, so the bytes are not UTF-8. An unsupported type and a
    // missing extension share one note, whatever the content.
    const std::vector<Case> cases = {
        {"notes.Md", "# Agenda\n", {"# Agenda", "Text indexed locally."}},
        {"data.CSV", "a,b\n1,2", {"a,b\n1,2", "Text indexed locally."}},
        {"wide.txt",
         std::string("\xFF\xFE"
                     "h\0i\0",
                     6),
         {"hi", "Text indexed locally."}},
        {"blank.txt", " \n\n  ", {std::nullopt, "Could not read text in this file."}},
        {"binary.txt", "\xC3(\xFF", {std::nullopt, "Could not read text in this file."}},
        {"deck.key",
         "anything",
         {std::nullopt, "Attached for reference. Text indexing for this file type is not available yet."}},
        {"sheet.numbers",
         "anything",
         {std::nullopt, "Attached for reference. Text indexing for this file type is not available yet."}},
        {"no-extension",
         "text",
         {std::nullopt, "Attached for reference. Text indexing for this file type is not available yet."}},
    };
    for (const Case& c : cases) EXPECT_EQ(extract(write(c.name, c.bytes)), c.expected) << c.name;
}

TEST_F(MeetingMaterialTextTest, ReadsFilesUpToTwentyFiveMillionBytes) {
    for (const std::uint64_t size : {std::uint64_t{25'000'000}, std::uint64_t{25'000'001}}) {
        // Created empty and then grown, which avoids building a 25 MB string in the test.
        const auto file = write(fmt::format("big-{}.txt", size), "");
        std::filesystem::resize_file(file, size);  // zero bytes: valid UTF-8, and not blank
        const Extraction extraction = extract(file);
        if (size == 25'000'000) {
            ASSERT_TRUE(extraction.text);
            // Each zero byte counts as one character, so 25,000,000 of them are cut to 40,000.
            // This shows that the size limit and the character limit apply independently.
            EXPECT_EQ(Graphemes::count(*extraction.text), 40'000u);
            EXPECT_EQ(extraction.note, "Indexed the first 40000 characters; the original file is attached.");
        } else {
            EXPECT_EQ(extraction,
                      (Extraction{std::nullopt, "Too large to index locally; the original file is still attached."}));
        }
    }
    // A file whose size cannot be found gets the same note as an oversized one, not the PDF
    // reader's own "Could not read PDF text."
    EXPECT_EQ(extract(folder_ / "missing.pdf").note,
              "Too large to index locally; the original file is still attached.");
}

TEST_F(MeetingMaterialTextTest, ReadsRichTextMadeByPandoc) {
    const auto markdown = write("brief.md", "# Launch\n\nCaf\u00E9 plans \u201Cmove\u201D to **March**.\n\n- Budget\n");
    const auto rtf = folder_ / "brief.RTF";
    // The -s option makes pandoc write a complete RTF document with its header and font table.
    // Without it the fonttbl check below would have nothing to catch.
    test::runTool("pandoc", {"-s", markdown.string(), "-o", rtf.string()});
    const Extraction extraction = extract(rtf);
    ASSERT_TRUE(extraction.text);
    EXPECT_NE(extraction.text->find("Launch"), std::string::npos) << *extraction.text;
    EXPECT_NE(extraction.text->find("Caf\u00E9 plans \u201Cmove\u201D to March."), std::string::npos)
        << *extraction.text;
    EXPECT_NE(extraction.text->find("Budget"), std::string::npos) << *extraction.text;
    EXPECT_EQ(extraction.text->find("fonttbl"), std::string::npos);
    EXPECT_EQ(extraction.note, "Text indexed locally.");
}

TEST_F(MeetingMaterialTextTest, RichTextEscapesAndDestinations) {
    const std::string document =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\info{\\title Secret title}}{\\*\\generator Writer;}\\uc1 "
        "Caf\\'e9 \\u8364? costs\\tab 5\\par\n"
        "Smile \\u-10179?\\u-8704? {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\line "
        "braces \\{ \\} and \\\\ \\~end}";
    // The title, generator, font names and field instruction are missing from the expected text,
    // while the field's visible result, "link", stays.
    EXPECT_EQ(extract(write("escapes.rtf", document)).text,
              "Caf\u00E9 \u20AC costs\t5\nSmile \U0001F600 link\nbraces { } and \\ \u00A0end");
    EXPECT_EQ(extract(write("plain.rtf", "not rich text")), (Extraction{std::nullopt, "Could not read RTF text."}));
    // Well-formed RTF that holds nothing but a font table gets the same note as a file that is not
    // RTF.
    EXPECT_EQ(extract(write("empty.rtf", "{\\rtf1{\\fonttbl{\\f0 Helvetica;}}}")),
              (Extraction{std::nullopt, "Could not read RTF text."}));
}

TEST_F(MeetingMaterialTextTest, ReadsTextPagesAndRecognisesAnImageOnlyOne) {
    const auto pdf = folder_ / "minutes.PDF";
    // The second page has no lines and therefore no text layer, which sends it to recognition.
    test::writeTextPdf(pdf, {{"First page text"}, {}, {"Third page text"}});
    // Labels keep the real page numbers, so they jump from 1 to 3. The recognition sentence counts
    // pages checked, even when the page yielded nothing.
    EXPECT_EQ(extract(pdf), (Extraction{"[Page 1]\nFirst page text\n\n[Page 3]\nThird page text",
                                        "Text indexed locally. On-device OCR checked 1 image-only page."}));
}

TEST_F(MeetingMaterialTextTest, RecognisesAScannedPage) {
    const auto pdf = folder_ / "scan.pdf";
    test::writeScannedPdf(pdf, {kPage});
    const Extraction extraction = extract(pdf);
    // Looks for single words because recognition need not reproduce the lines exactly. The page
    // label is in lower case since `readsAbout` lowers the text first.
    EXPECT_TRUE(readsAbout(extraction.text, {"[page 1]", "quarterly", "budget", "review", "launch", "march"}))
        << extraction.text.value_or("(none)");
    EXPECT_EQ(extraction.note, "Text indexed locally. On-device OCR checked 1 image-only page.");
}

TEST_F(MeetingMaterialTextTest, RecognitionStopsAtTheDocumentsTimeBound) {
    const auto pdf = folder_ / "scan.pdf";
    test::writeScannedPdf(pdf, {kPage});
    // The same drawn page is recognised in the test above, so the missing text here comes from the
    // time limit. The note does not claim that a page was checked.
    EXPECT_EQ(extract(pdf, 0s), (Extraction{std::nullopt, "No readable text found in the first 1 pages."}));
    const auto image = folder_ / "page.png";
    test::writePageImage(image, kPage, 150);
    EXPECT_EQ(extract(image, 0s), (Extraction{std::nullopt, "Could not read text in this image."}));
}

TEST_F(MeetingMaterialTextTest, RecognisesAtMostTwentyPagesOfTheFirstHundred) {
    const auto pdf = folder_ / "blank.pdf";
    // Of 120 empty pages the first 100 are considered, 20 of those are recognised and 80 are left
    // over, which gives the numbers in the note.
    test::writeTextPdf(pdf, std::vector<test::PageLines>(120));
    EXPECT_EQ(extract(pdf).note,
              "No readable text found in the first 100 pages. 80 image-only pages were not indexed because this PDF "
              "reached the 20-page OCR limit. Pages after 100 were not indexed.");
    EXPECT_EQ(extract(write("broken.pdf", "%PDF-1.4 nothing")), (Extraction{std::nullopt, "Could not read PDF text."}));
}

TEST_F(MeetingMaterialTextTest, RecognisesImages) {
    const auto png = folder_ / "whiteboard.PNG";
    test::writePageImage(png, kPage, 150);
    const Extraction png_text = extract(png);
    EXPECT_TRUE(readsAbout(png_text.text, {"quarterly", "budget", "launch", "march"}))
        << png_text.text.value_or("(none)");
    EXPECT_EQ(png_text.note, "Text indexed locally.");

    const auto jpeg = folder_ / "photo.jpeg";
    test::writePageImage(jpeg, kPage, 150);
    EXPECT_TRUE(readsAbout(extract(jpeg).text, {"quarterly", "march"}));

    const auto blank = folder_ / "blank.jpg";
    test::writePageImage(blank, {}, 72);
    // A blank image that was examined gets a different note from one that could not be read, such
    // as the broken PNG below or an image that ran out of time.
    EXPECT_EQ(extract(blank), (Extraction{std::nullopt, "No readable text found in this image."}));
    EXPECT_EQ(extract(write("broken.png", "\x89PNG not really")),
              (Extraction{std::nullopt, "Could not read text in this image."}));
}

// A PNG whose header declares 30,000 × 30,000 pixels (2.7 GB decoded) is refused from its header.
TEST_F(MeetingMaterialTextTest, AnImageDeclaringTooManyPixelsIsNeverDecoded) {
    // The explicit length keeps the zero bytes inside the header, which would otherwise end the
    // string early.
    const std::string header(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x02\0\0\0\xe9\x45\x6f\xed"
        "\0\0\0\0IEND\xae\x42\x60\x82",
        45);
    // 30,000 × 30,000 is 900,000,000. Checking the parsed count first shows that the refusal below
    // rests on a header that was understood.
    EXPECT_EQ(TextRecognizer::declaredPixels(header), 900'000'000u);
    EXPECT_EQ(
        extract(write("huge.png", header)),
        (Extraction{std::nullopt,
                    "This image has too many pixels to read its text locally; the original file is still attached."}));
    const auto page = folder_ / "page.png";
    test::writePageImage(page, kPage, 150);
    const std::expected<std::string, FileError> bytes = files_.readFile(page, 25'000'000);
    ASSERT_TRUE(bytes);
    const std::optional<std::uint64_t> pixels = TextRecognizer::declaredPixels(*bytes);
    ASSERT_TRUE(pixels);
    // The counterpart to the refusal: an ordinary page image must stay under the limit, or
    // recognition would turn it away.
    EXPECT_LE(*pixels, MeetingMaterialText::maximumImagePixels);
    // An unreadable header gives no count at all, which callers must tell apart from a small
    // image.
    EXPECT_EQ(TextRecognizer::declaredPixels("\x89PNG not really"), std::nullopt);
}

MeetingAttachment material(std::string name, std::optional<std::string> text, std::optional<std::string> caption = {}) {
    MeetingAttachment attachment;
    attachment.displayName = std::move(name);
    attachment.extractedText = std::move(text);
    attachment.caption = std::move(caption);
    return attachment;
}

TEST_F(MeetingMaterialTextTest, PromptContextStaysWithinItsBudget) {
    // The budget covers 12,000 characters of material text, with labels and separators not
    // counted: 11,000 from a.pdf leave 1,000 for b.docx. Nothing remains for c.txt, so even its
    // label is dropped. The first item has neither text nor caption and adds no label either.
    const std::vector<MeetingAttachment> materials = {
        material("empty.pdf", std::nullopt),
        material("a.pdf", std::string(11'000, 'a')),
        material("b.docx", std::string(5'000, 'b')),
        material("c.txt", "c"),
    };
    EXPECT_EQ(MeetingMaterialText::promptContext(materials),
              "FILE: a.pdf\n" + std::string(11'000, 'a') + "\n\nFILE: b.docx\n" + std::string(1'000, 'b'));

    // A caption is enough to include a material without text, and it is marked as written by a
    // person.
    const std::vector<MeetingAttachment> captioned = {material("x.png", std::nullopt, "Whiteboard"),
                                                      material("y.txt", "text")};
    EXPECT_EQ(MeetingMaterialText::promptContext(captioned),
              "FILE: x.png\nCaption (person-written): Whiteboard\n\nFILE: y.txt\ntext");
    EXPECT_EQ(MeetingMaterialText::promptContext({}), "");
}

}  // namespace
}  // namespace nolt
