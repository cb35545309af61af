// The file forms of one meeting's export (PDF, Word, SRT and WebVTT subtitles) and the one table
// of what each is called: the stable key its commands go by, its menu title, file name
// extension, the save panel's name filter and the words that name it in messages ("Word
// document"). A new form is a value here, a row of the table and its writer
// (MeetingFileExport.cpp); the menus and commands follow the table. Pure; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace nolt {

enum class MeetingExportFormat { pdf, docx, srt, vtt };

namespace MeetingExportFormats {

struct Names {
    MeetingExportFormat format;
    // "exportPDF": the name of its command in the menu bar and in the meeting's "More" menu.
    std::string_view key;
    // "PDF…"
    std::string_view menuTitle;
    // "pdf"
    std::string_view extension;
    // "PDF document (*.pdf)"
    std::string_view nameFilter;
    // "PDF", "Word document": what a message calls it.
    std::string_view kindText;
};

// In menu order, one row per format, each at its format's index.
inline constexpr std::array table{
    Names{MeetingExportFormat::pdf, "exportPDF", "PDF…", "pdf", "PDF document (*.pdf)", "PDF"},
    Names{MeetingExportFormat::docx, "exportDocx", "Word (.docx)…", "docx", "Word document (*.docx)", "Word document"},
    Names{MeetingExportFormat::srt, "exportSRT", "Subtitles (SRT)…", "srt", "SRT subtitles (*.srt)", "SRT subtitles"},
    Names{MeetingExportFormat::vtt, "exportVTT", "Subtitles (VTT)…", "vtt", "WebVTT subtitles (*.vtt)",
          "WebVTT subtitles"},
};

inline constexpr std::array all = [] {
    std::array<MeetingExportFormat, table.size()> formats{};
    for (std::size_t i = 0; i < table.size(); ++i) formats[i] = table[i].format;
    return formats;
}();

constexpr const Names& names(MeetingExportFormat format) { return table[static_cast<std::size_t>(format)]; }

constexpr bool eachRowAtItsIndex() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].format) != i) return false;
    }
    return true;
}
static_assert(eachRowAtItsIndex(), "names() finds a format's row by its value");

constexpr std::string_view key(MeetingExportFormat format) { return names(format).key; }
constexpr std::string_view menuTitle(MeetingExportFormat format) { return names(format).menuTitle; }
constexpr std::string_view extension(MeetingExportFormat format) { return names(format).extension; }
constexpr std::string_view nameFilter(MeetingExportFormat format) { return names(format).nameFilter; }
constexpr std::string_view kindText(MeetingExportFormat format) { return names(format).kindText; }

// The format whose key is `key`; none for any other text.
constexpr std::optional<MeetingExportFormat> named(std::string_view key) {
    for (const Names& row : table) {
        if (row.key == key) return row.format;
    }
    return std::nullopt;
}

}  // namespace MeetingExportFormats

}  // namespace nolt
