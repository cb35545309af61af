// Reads the CSV that the Granola note app exports ("Generate CSV") into rows of meeting notes:
// title, date, summary, private notes and transcript, found under the header names that export
// uses (any letter case, spaces and punctuation ignored), each row with an import key that
// recognises the same note later. Quoted cells may hold commas, quotes and line breaks; rows end
// in LF, CR or CRLF; a byte-order mark is dropped. The file may hold at most 50 MB, a cell two
// million characters and the table 10,000 rows. Reads only; keeps no state; any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"

namespace nolt::GranolaCSV {

struct Row {
    // "granola-csv:" and 64 hexadecimal digits.
    std::string importKey;
    std::string title;
    std::optional<Timestamp> createdAt;
    // The date cell as written when it holds a date that could not be read; empty otherwise.
    std::string unreadDate;
    std::string roughNotes;
    std::string enhancedNotes;
    std::string transcript;

    bool operator==(const Row&) const = default;
};

enum class CSVError { tooLarge, invalidCSV, missingTitle, noNotes };
std::string message(CSVError error);

inline constexpr std::uint64_t maximumBytes = 50'000'000;
inline constexpr std::size_t maximumCellCharacters = 2'000'000;
inline constexpr std::size_t maximumRows = 10'000;

using Failure = std::variant<CSVError, FileError>;
std::string message(const Failure& failure);

[[nodiscard]] std::expected<std::vector<Row>, Failure> read(const std::filesystem::path& file, FileSystem& files,
                                                            const TimeZone& timeZone);
[[nodiscard]] std::expected<std::vector<Row>, CSVError> parse(std::string_view text, const TimeZone& timeZone);
// The rows of cells, blank lines left out.
[[nodiscard]] std::expected<std::vector<std::vector<std::string>>, CSVError> cells(std::string_view text);
// Lower case, letters and digits only.
std::string normalize(std::string_view header);
// An ISO 8601 date-time with its zone (fractional seconds or not), or "2024-01-02",
// "2024-01-02 10:15:00" or "2024-01-02 10:15" in `timeZone`; nothing for anything else.
std::optional<Timestamp> parseDate(std::string_view text, const TimeZone& timeZone);

}  // namespace nolt::GranolaCSV
