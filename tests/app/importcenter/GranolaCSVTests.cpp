// The Granola CSV reader on tables that python3's csv module writes from the export's columns
// (quotes, commas and line breaks in cells, CRLF, a byte-order mark, header aliases), and on the
// malformed texts and limits that must be refused with their sentences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/importcenter/GranolaCSV.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using GranolaCSV::CSVError;

// Gives the tests two ways into the reader. python() and read() go through a real file and the
// file system, while refusal() hands its text straight to parse(). Both ways read in UTC, so a
// date without an offset has one expected instant on any machine.
class GranolaCSVTest : public ::testing::Test {
protected:
    // Writes `rows` (a Python list of lists) with csv.writer and the given options; its path.
    fs::path python(const std::string& rows, const std::string& options = "", bool bom = false) {
        // The number goes up before it is used, so two calls in one test give export1.csv and
        // export2.csv. The script has one name and is overwritten each time, which does no harm
        // because each run has ended before the next call.
        const fs::path file = scratch / ("export" + std::to_string(++written_) + ".csv");
        const fs::path script = scratch / "write.py";
        // `rows` and `options` are pasted in as Python source, so non-empty options must begin
        // with a comma. The newline='' stops Python from translating line ends, so those in cells
        // and between rows reach the file as the writer made them. The utf-8-sig encoding puts the
        // byte-order mark in front.
        writeFile(script,
                  "import csv, sys\n"
                  "with open(sys.argv[1], 'w', newline='', encoding='" +
                      std::string(bom ? "utf-8-sig" : "utf-8") +
                      "') as f:\n"
                      "    csv.writer(f" +
                      options + ").writerows(" + rows + ")\n");
        const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file;
    }
    std::expected<std::vector<GranolaCSV::Row>, GranolaCSV::Failure> read(const fs::path& file) {
        return GranolaCSV::read(file, diskFiles(), TimeZone::utc());
    }
    // A text that parses is reported by the EXPECT_FALSE. The noNotes returned then is only there
    // to have a value, so a test that expects noNotes still fails through that check.
    static CSVError refusal(std::string_view text) {
        std::expected<std::vector<GranolaCSV::Row>, CSVError> rows = GranolaCSV::parse(text, TimeZone::utc());
        EXPECT_FALSE(rows) << text;
        return rows ? CSVError::noNotes : rows.error();
    }

    TemporaryDirectory scratch;
    int written_ = 0;
};

TEST_F(GranolaCSVTest, AnExportWithAliasesQuotesAndLineBreaksReadsCellForCell) {
    // The doubled backslashes leave \n and \r\n for Python to turn into real line breaks inside
    // the cells.
    const fs::path file = python(
        "[['Meeting Title', 'Private Notes (Markdown)', 'Created at', 'Summary', 'Transcript'],"
        " ['Roadmap, Q3', 'my \"own\" notes', '2024-01-02T10:15:00.250Z', 'We agreed\\non dates', ''],"
        " ['  Standup  ', '', '2024-01-02', '', 'Ann: hello\\r\\nBob: hi']]",
        ", lineterminator='\\r\\n'", true);
    auto rows = read(file);
    ASSERT_TRUE(rows) << GranolaCSV::message(rows.error());
    ASSERT_EQ(rows->size(), 2u);
    const GranolaCSV::Row& first = (*rows)[0];
    EXPECT_EQ(first.title, "Roadmap, Q3");
    EXPECT_EQ(first.roughNotes, "my \"own\" notes");
    EXPECT_EQ(first.enhancedNotes, "We agreed\non dates");
    EXPECT_EQ(first.createdAt,
              Timestamp::fromISO8601("2024-01-02T10:15:00.250Z", Timestamp::FractionalSeconds::allowed));
    EXPECT_TRUE(first.importKey.starts_with("granola-csv:"));
    // The prefix checked above is 12 characters long, which leaves 64 for the rest of the key.
    EXPECT_EQ(first.importKey.size(), 12u + 64u);
    // The title loses the spaces around it, while the transcript below keeps its inner CRLF
    // unchanged.
    EXPECT_EQ((*rows)[1].title, "Standup");
    EXPECT_EQ((*rows)[1].transcript, "Ann: hello\r\nBob: hi");
    EXPECT_TRUE((*rows)[1].createdAt);
}

TEST_F(GranolaCSVTest, TheLeftmostMatchingHeaderWinsAndIdsMakeTheKey) {
    auto rows =
        read(python("[['id', 'Notes', 'Summary', 'title'], ['n1', 'left', 'right', 'A'], ['n1', 'x', '', 'B'],"
                    " ['', 'y', '', 'C'], ['', 'y', '', 'C']]"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    // Notes and Summary both name the enhanced notes here, so the cell further left, "left", is
    // taken and "right" is not.
    EXPECT_EQ((*rows)[0].enhancedNotes, "left");
    // Rows 0 and 1 share the id n1 and so the key, though their titles and notes differ. Rows 2
    // and 3 have no id, and their equal cells give them equal keys.
    EXPECT_EQ((*rows)[0].importKey, (*rows)[1].importKey);
    EXPECT_NE((*rows)[0].importKey, (*rows)[2].importKey);
    EXPECT_EQ((*rows)[2].importKey, (*rows)[3].importKey);
}

TEST_F(GranolaCSVTest, DatesAreReadInTheirFiveFormsAndAnyOtherIsNoDate) {
    // An offset is applied (10:15 at +01:00 is 09:15 UTC), a date alone means midnight in the zone
    // passed in, and a time without an offset is read in that zone.
    const struct {
        const char* text;
        const char* instant;  // in UTC, or none
    } cases[] = {{"2024-01-02T10:15:00.250Z", "2024-01-02T10:15:00.250Z"},
                 {"2024-01-02T10:15:00+01:00", "2024-01-02T09:15:00Z"},
                 {"2024-01-02", "2024-01-02T00:00:00Z"},
                 {"2024-01-02 10:15:00", "2024-01-02T10:15:00Z"},
                 {"2026-12-30 10:00", "2026-12-30T10:00:00Z"},
                 {"2026-12-30 10:0", nullptr},
                 {"2026-12-30 25:00", nullptr},
                 {"02/01/2024", nullptr},
                 {"", nullptr}};
    for (const auto& row : cases) {
        const std::optional<Timestamp> expected =
            row.instant ? Timestamp::fromISO8601(row.instant, Timestamp::FractionalSeconds::allowed) : std::nullopt;
        EXPECT_EQ(GranolaCSV::parseDate(row.text, TimeZone::utc()), expected) << row.text;
    }
}

TEST_F(GranolaCSVTest, ARowKeepsTheDateItCouldNotRead) {
    const auto rows =
        GranolaCSV::parse("Title,Summary,Date\nA,x,02/01/2024\nB,y,2026-12-30 10:00\nC,z,\n", TimeZone::utc());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    // The cell's text is kept only when it held something unreadable. A date that was read and an
    // empty cell both leave unreadDate empty, so a missing date is not taken for a bad one.
    EXPECT_EQ((*rows)[0].unreadDate, "02/01/2024");
    EXPECT_FALSE((*rows)[0].createdAt);
    EXPECT_EQ((*rows)[1].unreadDate, "");
    EXPECT_TRUE((*rows)[1].createdAt);
    EXPECT_EQ((*rows)[2].unreadDate, "");
}

TEST_F(GranolaCSVTest, MalformedTablesAreRefusedWithTheirReasons) {
    // In order: a quote never closed, text straight after a closing quote, a row shorter than its
    // header, and no header at all. Name is accepted as a title heading, so that table merely
    // lacks rows, but Topic is not. In the last case a title without any text does not make a
    // note.
    const struct {
        std::string_view text;
        CSVError error;
    } cases[] = {
        {"Title,Summary\n\"open,x\n", CSVError::invalidCSV},
        {"Title,Summary\n\"a\"b,x\n", CSVError::invalidCSV},
        {"Title,Summary\nonly one\n", CSVError::invalidCSV},
        {"\n\n", CSVError::invalidCSV},
        {"Name,Summary\n", CSVError::noNotes},
        {"Topic,Summary\nA,B\n", CSVError::missingTitle},
        {"Title,Summary,Transcript\nA,,\n", CSVError::noNotes},
    };
    for (const auto& row : cases) EXPECT_EQ(refusal(row.text), row.error) << row.text;
    // Spaces after a closing quote are passed over; a quote inside an unquoted cell stays.
    auto rows = GranolaCSV::parse("Title,Summary\n\"A\"  ,x\"y\r\n\r\nB,z", TimeZone::utc());
    ASSERT_TRUE(rows);
    // The blank line between the rows is passed over, and the last row counts though no line break
    // ends it.
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].title, "A");
    EXPECT_EQ((*rows)[0].enhancedNotes, "x\"y");
}

TEST_F(GranolaCSVTest, EachLimitRefusesOneStepPastIt) {
    std::string table = "Title,Summary\n";
    // The <= writes one row more than the limit, numbered from t0.
    for (std::size_t at = 0; at <= GranolaCSV::maximumRows; ++at) table += "t" + std::to_string(at) + ",s\n";
    EXPECT_EQ(refusal(table), CSVError::tooLarge);
    // Cutting at the last row, t10000, leaves t0 to t9999, which is exactly 10,000 rows. The
    // literal is tied to maximumRows and must change with it.
    auto most = GranolaCSV::parse(table.substr(0, table.rfind("t10000")), TimeZone::utc());
    ASSERT_TRUE(most) << GranolaCSV::message(most.error());
    EXPECT_EQ(most->size(), GranolaCSV::maximumRows);

    const std::string cell(GranolaCSV::maximumCellCharacters, 'x');
    EXPECT_TRUE(GranolaCSV::parse("Title,Summary\nA," + cell + "\n", TimeZone::utc()));
    EXPECT_EQ(refusal("Title,Summary\nA," + cell + "x\n"), CSVError::tooLarge);

    const fs::path exact = scratch / "exact.csv";
    // 50,000,000 bytes in 5,000 rows of 10,000 bytes each (under the cell limit).
    std::string bytes = "Title,Summary\n";
    const std::string row = "A," + std::string(9'996, 's') + "\n";
    while (bytes.size() + row.size() <= GranolaCSV::maximumBytes) bytes += row;
    // Fills the file to the exact limit, with one byte kept back for the line break.
    bytes += std::string(GranolaCSV::maximumBytes - bytes.size() - 1, 'p') + "\n";
    writeFile(exact, bytes);
    auto fits = read(exact);
    // The filler line has one cell under two headings, so the table may be refused as malformed.
    // What counts is that a file of exactly the maximum size is not refused for its size.
    EXPECT_TRUE(fits || std::get<CSVError>(fits.error()) != CSVError::tooLarge);
    writeFile(exact, bytes + " ");
    auto over = read(exact);
    ASSERT_FALSE(over);
    EXPECT_EQ(std::get<CSVError>(over.error()), CSVError::tooLarge);
    // The byte 0xFF cannot occur in UTF-8, so the file is refused as malformed although its table
    // has the right shape.
    writeFile(exact, std::string("Title,Summary\nA,\xff\n"));
    auto notText = read(exact);
    ASSERT_FALSE(notText);
    EXPECT_EQ(std::get<CSVError>(notText.error()), CSVError::invalidCSV);
}

}  // namespace
}  // namespace nolt::test
