/*
 * Checks the Word export as a zip archive, as a document and as a set of dated entries. Documents
 * are turned into bytes by DocxPackage, then read back by libzip, unzip, pandoc and Python, so the
 * result is judged by readers other than the code that wrote it. The command-line checks write
 * each archive to a temporary folder and need those programs on the path. A fixed time is passed
 * in throughout, which makes the bytes repeatable.
 */
#include "core/notes/DocxPackage.h"

#include "NotesTestMeetings.h"
#include "core/notes/MeetingExport.h"

#include "core/text/Whitespace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Document = MeetingExportDocument;

// The odd second is deliberate input for the stamp test, where 31 has to come back as 30.
constexpr CivilTime kWritten{.year = 2026, .month = 12, .day = 29, .hour = 14, .minute = 7, .second = 31};

// The status stays -1 when the command could not be started. Otherwise it is the wait status from
// pclose, where 0 means a normal exit with code 0.
struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line made only of this test's own paths and captures standard output.
CommandResult run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    // Reads until the pipe is at its end before closing it, so a command with much output is not
    // cut off or left waiting on a full pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, n);
    }
    result.status = pclose(pipe);
    return result;
}

// Single quotes keep spaces and other shell characters literal. The path itself must not contain a
// single quote, which would end the quoting early.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Pandoc's plain text shows bullets as "-   " and indents quotes and nested items; the words
// and their order are what must survive.
std::string comparable(std::string_view text) {
    std::string out;
    std::size_t lineStart = 0;
    // The comparison includes the end so that a last line without a newline is handled. For "a\nb"
    // the lines start at 0 and 2, and the next start, 4, ends the loop.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Trimming comes before the bullet check, because a nested bullet is indented and its
        // marker would not be at the start otherwise.
        line = Whitespace::trimmed(line);
        if (line.starts_with("-   ")) {
            line.remove_prefix(4);
        }
        out += line;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return Whitespace::collapsed(out);
}

// Covers the block kinds along with text that is easy to damage in XML: ampersands, angle
// brackets, quotes, Japanese and an emoji. One bullet jumps from level 1 to level 4. The document
// is built once and shared, so callers get a const reference.
const Document& sampleDocument() {
    static const Document document{
        "Weekly sync — Q3",
        "Monday · 30 min · Speakers: Ana, Bo",
        {Document::Paragraph{{{"2 unverified statements. Nolt generated these notes.", false, true}}},
         Document::Heading{1, "Enhanced notes"}, Document::Heading{3, "Decisions & <agreements>"},
         Document::Bullet{{{"Ship on Friday."}, {" ✓ confirmed 00:42 (Ana)", false, true}}, 0},
         Document::Bullet{{{"2. "}, {"Price stays at €49 \"for now\", it's agreed."}}, 1},
         Document::Bullet{{{"Deepest"}}, 4},
         Document::Paragraph{{{"Bold", true}, {" and "}, {"both", true, true}, {" 日本語 🚀"}}},
         Document::Quote{"1:02:05", "Mic · speaker uncertain", "We ship on Friday."},
         Document::Code{"let a = 1\n  indented"}, Document::Rule{}, Document::Paragraph{{{"After the rule."}}}}};
    return document;
}

// A meeting with every section of the notes export.
Meeting exportedMeeting() {
    Meeting meeting;
    meeting.title = "Launch sync & <review>";
    meeting.startedAt = Timestamp(36'000);
    meeting.endedAt = Timestamp(37'800);
    const AudioArtifact mic = test::recording();
    const TranscriptSegment said = test::passage(mic, 42, "We ship on Friday.");
    meeting.audio = {mic};
    // 3725 seconds is 1:02:05, which brings in a time with hours, and the passage text contains a
    // line break.
    meeting.transcriptSegments = {said, test::passage(mic, 3725, "Later,\nmuch later.")};
    // Puts awkward lines side by side: headings with and without marks, a numbered item with a
    // nested bullet, a paragraph over two lines, a bullet made of dashes, a code fence with markup
    // in it, a rule and a table-like line.
    meeting.enhancedNotes =
        "## Decisions\n- Ship on Friday. Price stays \"\u20AC49\".\nAction items\n1. Call the vendor.\n  - Nested.\n"
        "Summary\nA paragraph over\ntwo lines.\n- ---\n```\ncode <b>\n```\n---\n| A | B |";
    // The key is spelled out instead of being derived from the notes. It must match the first
    // decision, and the confirmed export below uses the same text for its audio file, so the three
    // have to change together.
    meeting.evidenceLinks = {test::link("decision|ship on friday.|0", said)};
    meeting.roughNotes = "my own\n\nnotes";
    MeetingQuestion question;
    question.question = "When?";
    question.answer = "Friday [1].";
    MeetingAnswerSource source;
    source.title = "Transcript";
    source.excerpt = "We ship on Friday.";
    source.segmentID = said.id;
    question.sources = {source};
    meeting.questions = {question};
    MeetingAttachment deck;
    deck.displayName = "Deck.pdf";
    deck.caption = "Slides";
    meeting.attachments = {deck};
    return meeting;
}

TEST(DocxPackageTest, EntriesAreThePartsInOrderAndTheBytesAreStable) {
    const std::vector<WordprocessingML::Part> parts = WordprocessingML::parts(sampleDocument());
    const auto bytes = DocxPackage::archive(parts, kWritten);
    ASSERT_TRUE(bytes) << bytes.error().message();
    // The direct route must give the same bytes as building the parts and archiving them, so
    // nothing may depend on the current time or on chance.
    EXPECT_EQ(DocxPackage::bytes(sampleDocument(), kWritten), bytes);

    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It still belongs to the result above, which has
    // to outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    ASSERT_NE(source, nullptr);
    // Opening with the consistency flag makes libzip compare the directory with the entry headers
    // and refuse an archive where they disagree. After a successful open the archive owns the
    // source.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
    ASSERT_EQ(zip_get_num_entries(archive, 0), static_cast<zip_int64_t>(parts.size()));
    for (zip_uint64_t i = 0; i < parts.size(); ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, i, 0, &stat), 0);
        EXPECT_EQ(std::string(stat.name), parts[i].path);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
        // The size in the entry's record is the uncompressed one, so the buffer holds the whole
        // part and a short read shows up in the count below.
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(zip_fread(file, content.data(), stat.size), static_cast<zip_int64_t>(stat.size));
        zip_fclose(file);
        EXPECT_EQ(content, parts[i].xml);
    }
    // Closes the archive without writing anything and releases the source with it.
    zip_discard(archive);
}

// Real consumers: unzip must find the archive sound and pandoc must read back the document's
// text from the Word file.
TEST(DocxPackageTest, UnzipAndPandocReadTheDocument) {
    const test::TemporaryDirectory folder;
    // Pandoc treats the title and subtitle as metadata, not as body text, so the template prints
    // them in front for the comparison to include them.
    test::writeFile(folder / "template.plain", "$title$\n$subtitle$\n$body$\n");
    // Besides the full sample and both meeting exports, these include a document with a title
    // alone and one without a title or subtitle, where optional paragraphs are absent.
    const std::vector<Document> documents = {
        sampleDocument(),
        Document{"Only a title", "", {}},
        Document{"", "", {Document::Paragraph{{{"Untitled export."}}}}},
        MeetingExport::notes(exportedMeeting(), {.dateText = "Monday"}),
        MeetingExport::confirmedNotes(exportedMeeting(), {.dateText = "Monday"},
                                      {{"decision|ship on friday.|0", "x.m4a"}}),
    };
    for (std::size_t i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(documents[i].title);
        const auto bytes = DocxPackage::bytes(documents[i], kWritten);
        ASSERT_TRUE(bytes);
        const std::filesystem::path file = folder / ("export-" + std::to_string(i) + ".docx");
        test::writeFile(file, *bytes);

        const CommandResult unzip = run("unzip -t " + quoted(file));
        EXPECT_EQ(unzip.status, 0) << unzip.output;
        EXPECT_NE(unzip.output.find("No errors detected"), std::string::npos) << unzip.output;

        const CommandResult pandoc = run("pandoc -s --template=" + quoted(folder / "template.plain") +
                                         " -f docx -t plain --wrap=none " + quoted(file));
        // Stops on failure, since comparing the text of a failed conversion would only add noise.
        ASSERT_EQ(pandoc.status, 0) << pandoc.output;
        // Both sides go through the same reduction, so layout differences cancel out while lost,
        // added or reordered words still fail.
        EXPECT_EQ(comparable(pandoc.output), comparable(documents[i].plainText()));
    }
}

// Python's zipfile reads the entries' MS-DOS stamps as they are stored, with no zone applied.
TEST(DocxPackageTest, EveryEntryCarriesTheGivenTimeInTwoSecondSteps) {
    const test::TemporaryDirectory folder;
    // MS-DOS stamps count seconds in steps of two, so 31 becomes 30 and 59 becomes 58. Their years
    // run from 1980 to 2107, and a time outside is moved to the nearest end as a whole: noon in
    // June 1970 becomes midnight on 1 January 1980, and 2200 becomes the last storable moment of
    // 2107.
    const struct {
        CivilTime written;
        std::string stored;
    } cases[] = {
        {kWritten, "2026-12-29 14:07:30"},
        {{.year = 1999, .month = 2, .day = 28, .hour = 23, .minute = 59, .second = 59}, "1999-02-28 23:59:58"},
        {{.year = 1980, .month = 1, .day = 1}, "1980-01-01 00:00:00"},
        {{.year = 1970, .month = 6, .day = 1, .hour = 12}, "1980-01-01 00:00:00"},
        {{.year = 2200, .month = 6, .day = 1}, "2107-12-31 23:59:58"},
    };
    for (const auto& [written, stored] : cases) {
        SCOPED_TRACE(stored);
        const auto bytes = DocxPackage::bytes(sampleDocument(), written);
        ASSERT_TRUE(bytes);
        const std::filesystem::path file = folder / "dated.docx";
        test::writeFile(file, *bytes);
        // The script sits inside single quotes for the shell, so its own strings must use double
        // quotes. The archive's path reaches it as the first argument.
        const CommandResult dates =
            run("python3 -c 'import sys, zipfile\n"
                "for entry in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                "    print(\"%04d-%02d-%02d %02d:%02d:%02d\" % entry.date_time)' " +
                quoted(file));
        ASSERT_EQ(dates.status, 0) << dates.output;
        std::string expected;
        // One line is expected for each part, so a missing entry fails as well as one with a
        // different stamp.
        for (std::size_t i = 0; i < WordprocessingML::parts(sampleDocument()).size(); ++i) expected += stored + "\n";
        EXPECT_EQ(dates.output, expected);
    }
}

TEST(DocxPackageTest, ErrorSaysWhatWasKept) {
    // The detail "x" does not appear in the message, which tells the user what happened to their
    // notes instead.
    EXPECT_EQ(DocxPackageError{"x"}.message(),
              "Nolt could not make the Word document. Your notes are saved; try the export again.");
}

}  // namespace
}  // namespace nolt
