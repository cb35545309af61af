/*
 * Turns an exported CSV into meeting rows. read() loads the file under a size limit and checks its
 * encoding, cells() splits the text into rows of cells, and parse() finds the columns by their
 * header names and builds a Row from each usable line. Errors are returned as values and end the
 * import at the first one, so a caller gets either the rows or one error. A line without a title
 * or without any text is no error and is passed over.
 */
#include "app/importcenter/GranolaCSV.h"
#include "core/text/OutsideText.h"

#include <algorithm>
#include <array>

#include "core/base/CivilTime.h"
#include "core/base/SHA256.h"
#include "core/text/ByteCountText.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::GranolaCSV {

namespace {

// The values index the position array in parse(), so a new column also needs that array and
// kAliases enlarged.
enum class Column { title, id, date, summary, privateNotes, transcript };

// Shorter lists leave the rest of the nine names empty, and parse() skips those so that a blank
// header matches nothing.
struct Aliases {
    Column column;
    std::array<std::string_view, 9> names;
};

// Names are written as normalize() returns them, in lower case without spaces or signs; an alias
// such as "meeting title" would match no header.
constexpr std::array<Aliases, 6> kAliases{{
    {Column::title, {"title", "meetingtitle", "notetitle", "name"}},
    {Column::id, {"id", "noteid", "meetingid"}},
    {Column::date, {"createdat", "created", "date", "meetingdate", "starttime", "scheduledstarttime"}},
    {Column::summary,
     {"summary", "summarytext", "summarymarkdown", "notesummary", "aisummary", "enhancednote", "enhancednotes",
      "ainotes", "notes"}},
    {Column::privateNotes, {"privatenotes", "privatenotesmarkdown", "mynotes", "rawnotes", "usernotes"}},
    {Column::transcript, {"transcript", "transcripttext", "transcription"}},
}};

// White space and line breaks off both ends.
std::string trimmed(std::string_view text) { return std::string(Whitespace::trimmed(text)); }

// True for the second and later bytes of a character. "é" is the bytes C3 A9: C3 is counted, A9 is
// not, so it makes one character.
bool isUTF8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string message(CSVError error) {
    switch (error) {
        case CSVError::tooLarge:
            return "The CSV is too large to import at once (limit " + ByteCountText::file(maximumBytes) + ").";
        case CSVError::invalidCSV:
            return "The CSV has an unclosed quoted field or invalid rows. Generate a fresh export in Granola.";
        case CSVError::missingTitle:
            return "The CSV has no recognizable title column. Please send Nolt its header names through Help → Send "
                   "Feedback.";
        case CSVError::noNotes: return "No meeting notes or transcripts were found in the CSV.";
    }
    return "";
}

std::string message(const Failure& failure) {
    if (const CSVError* error = std::get_if<CSVError>(&failure)) return std::string(message(*error));
    return std::get<FileError>(failure).message();
}

// Keeps letters and numbers and lowers their case, so "Created At", "created_at" and "createdAt"
// all become "createdat".
std::string normalize(std::string_view header) {
    std::string kept;
    for (Utf8::Scalar scalar : Utf8::scalars(header)) {
        if (CharacterProperties::isLetter(scalar.value) || CharacterProperties::isNumber(scalar.value)) {
            kept.append(header.substr(scalar.offset, scalar.length));
        }
    }
    return CaseMapping::lowercased(kept);
}

// Splits in one pass with three marks: inQuotes while between quotes, afterQuote once they close,
// and quoted for a cell that had them. The input a,"b ""c""" gives the cells a and b "c".
// Separators and line breaks inside quotes belong to the cell.
std::expected<std::vector<std::vector<std::string>>, CSVError> cells(std::string_view text) {
    const auto isSpecial = [](char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; };
    // Left in place, the byte order mark would make the first cell non-empty, and a quote after it
    // would be taken as plain text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    std::size_t cellCharacters = 0;
    bool inQuotes = false;
    bool afterQuote = false;
    bool quoted = false;
    auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        cellCharacters = 0;
        afterQuote = false;
        quoted = false;
    };
    // Ends the open cell too, so a blank line becomes a row with one empty cell, which is dropped
    // at the end.
    auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // A run of plain characters (inside quotes: up to the next quote; outside: up to the
        // next separator, line break or quote) is taken whole.
        if (inQuotes ? c != '"' : !afterQuote && !isSpecial(c)) {
            // With no further quote, find() gives npos and the run goes to the end of the text;
            // inQuotes then stays set and the input is refused after the loop.
            std::size_t stop = inQuotes ? std::min(text.find('"', at), text.size()) : at;
            while (!inQuotes && stop < text.size() && !isSpecial(text[stop])) ++stop;
            const std::string_view run = text.substr(at, stop - at);
            cell.append(run);
            cellCharacters +=
                static_cast<std::size_t>(std::ranges::count_if(run, [](char b) { return !isUTF8Continuation(b); }));
            if (cellCharacters > maximumCellCharacters) return std::unexpected(CSVError::tooLarge);
            // The loop's own ++at then lands on stop. The run holds at least the character at
            // hand, so at does not move back.
            at = stop - 1;
            continue;
        }
        const std::size_t before = cell.size();
        if (inQuotes) {
            // A quote: doubled, it stands for one; else it closes the quotes.
            if (at + 1 < text.size() && text[at + 1] == '"') {
                cell.push_back('"');
                ++at;
            } else {
                inQuotes = false;
                quoted = true;
                afterQuote = true;
            }
        } else if (c == ',') {
            endCell();
        } else if (c == '\n' || c == '\r') {
            // Takes "\r\n" as one break; a lone "\r" or "\n" ends the row as well.
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            endRow();
        } else if (afterQuote) {
            // After closing quotes only blanks may come before the separator, and they are
            // dropped: "a" ,b is accepted, "a"b is not.
            if (c != ' ' && c != '\t') return std::unexpected(CSVError::invalidCSV);
        } else if (c == '"' && cell.empty() && !quoted) {
            // A quote opens only at the start of a cell. In 5" pipe it comes after the 5 and is
            // kept as a plain character.
            inQuotes = true;
        } else {
            cell.push_back(c);
        }
        // Characters are counted by their first byte.
        if (cell.size() > before && !isUTF8Continuation(c) && ++cellCharacters > maximumCellCharacters) {
            return std::unexpected(CSVError::tooLarge);
        }
    }
    if (inQuotes) return std::unexpected(CSVError::invalidCSV);
    // Takes in a last line without a line break. A text that ends in one has nothing open here and
    // gets no extra row.
    if (!cell.empty() || !row.empty() || quoted) endRow();
    // Drops blank lines and lines of bare commas, which would otherwise be taken for the header or
    // fail the cell count in parse().
    std::erase_if(rows, [](const std::vector<std::string>& cells) {
        return std::ranges::all_of(cells, [](const std::string& cell) { return cell.empty(); });
    });
    return rows;
}

// Tries the ISO timestamp first, then a bare date and a local time, both read in timeZone.
// "2024-03-05 14:30" has 16 characters and becomes "2024-03-05T14:30:00". Text in no known form
// gives nothing, and the row is still imported.
std::optional<Timestamp> parseDate(std::string_view text, const TimeZone& timeZone) {
    if (text.empty()) return std::nullopt;
    if (std::optional<Timestamp> iso = Timestamp::fromISO8601(text, Timestamp::FractionalSeconds::allowed)) return iso;
    if (std::optional<CivilTime> day = CivilTime::fromISO8601Date(text)) return timeZone.instant(*day);
    // A local time with seconds, or without them as exports written by hand often have it.
    if ((text.size() == 19 || text.size() == 16) && text[10] == ' ') {
        std::string joined(text);
        joined[10] = 'T';
        if (joined.size() == 16) joined += ":00";
        if (std::optional<CivilTime> time = CivilTime::fromISO8601DateTime(joined)) return timeZone.instant(*time);
    }
    return std::nullopt;
}

std::expected<std::vector<Row>, CSVError> parse(std::string_view text, const TimeZone& timeZone) {
    std::expected<std::vector<std::vector<std::string>>, CSVError> table = cells(text);
    if (!table) return std::unexpected(table.error());
    if (table->empty()) return std::unexpected(CSVError::invalidCSV);
    const std::vector<std::string>& header = table->front();
    std::array<std::optional<std::size_t>, 6> position;
    for (std::size_t at = 0; at < header.size(); ++at) {
        const std::string name = normalize(header[at]);
        for (const Aliases& aliases : kAliases) {
            auto& found = position[static_cast<std::size_t>(aliases.column)];
            // The first matching header wins: with "Title,Name" the title comes from the first
            // column and the second is ignored.
            if (found) continue;
            for (std::string_view alias : aliases.names) {
                if (!alias.empty() && alias == name) found = at;
            }
        }
    }
    if (!position[static_cast<std::size_t>(Column::title)]) return std::unexpected(CSVError::missingTitle);
    std::vector<Row> rows;
    for (std::size_t index = 1; index < table->size(); ++index) {
        const std::vector<std::string>& cells = (*table)[index];
        // A line with too few or too many cells fails the whole import, since its values could
        // belong to other columns. It also keeps the indexes in position valid for cells.
        if (cells.size() != header.size()) return std::unexpected(CSVError::invalidCSV);
        auto cellOf = [&](Column column) {
            const std::optional<std::size_t> at = position[static_cast<std::size_t>(column)];
            return at ? trimmed(cells[*at]) : std::string();
        };
        Row row{.title = OutsideText::cleaned(cellOf(Column::title)),
                .roughNotes = cellOf(Column::privateNotes),
                .enhancedNotes = cellOf(Column::summary),
                .transcript = cellOf(Column::transcript)};
        if (row.title.empty() || (row.enhancedNotes.empty() && row.roughNotes.empty() && row.transcript.empty())) {
            continue;
        }
        const std::string date = cellOf(Column::date);
        const std::string id = cellOf(Column::id);
        std::string key = id;
        // Without an id the key is made from the row's content, so an unchanged row gets the same
        // key in a later import and an edited one gets another.
        if (key.empty()) {
            const std::array<const std::string*, 5> parts{&row.title, &date, &row.enhancedNotes, &row.roughNotes,
                                                          &row.transcript};
            for (const std::string* part : parts) {
                // The separator keeps "ab" and "c" apart from "a" and "bc". Pointers are compared
                // here, not texts, so a part equal to the title still gets one.
                if (part != parts.front()) key.push_back('\0');
                key += *part;
            }
        }
        row.importKey = "granola-csv:" + SHA256::hexDigest(key);
        row.createdAt = parseDate(date, timeZone);
        if (!row.createdAt) row.unreadDate = date;
        rows.push_back(std::move(row));
        // index - 1 is the number of data rows before this one, passed-over rows included. Were
        // the limit 2, a kept row at index 3 would end the import.
        if (index - 1 >= maximumRows) return std::unexpected(CSVError::tooLarge);
    }
    if (rows.empty()) return std::unexpected(CSVError::noNotes);
    return rows;
}

std::expected<std::vector<Row>, Failure> read(const std::filesystem::path& file, FileSystem& files,
                                              const TimeZone& timeZone) {
    std::expected<std::string, FileError> bytes = files.readFile(file, maximumBytes);
    if (!bytes) {
        // Turned into the CSV's own error so that the message names the limit; other file errors
        // are passed on as they are.
        if (bytes.error().reason == FileErrorReason::tooLarge) return std::unexpected(CSVError::tooLarge);
        return std::unexpected(bytes.error());
    }
    // Checked before parsing, as the character count and normalize() both work on UTF-8.
    if (!Utf8::isValid(*bytes)) return std::unexpected(CSVError::invalidCSV);
    std::expected<std::vector<Row>, CSVError> rows = parse(*bytes, timeZone);
    if (!rows) return std::unexpected(rows.error());
    return std::move(*rows);
}

}  // namespace nolt::GranolaCSV
