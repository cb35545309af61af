// The four file forms of one meeting's export: PDF, Word, SRT and WebVTT subtitles, with their
// menu titles, file name extensions, the save panel's name filter and the words that name them
// in messages ("Word document"). Pure functions.
#pragma once

#include <array>
#include <string_view>

namespace nolt {

enum class MeetingExportFormat { pdf, docx, srt, vtt };

namespace MeetingExportFormats {

inline constexpr std::array all{MeetingExportFormat::pdf, MeetingExportFormat::docx, MeetingExportFormat::srt,
                                MeetingExportFormat::vtt};

// "PDF…", "Word (.docx)…", "Subtitles (SRT)…", "Subtitles (VTT)…".
std::string_view menuTitle(MeetingExportFormat format);
// "pdf", "docx", "srt", "vtt".
std::string_view extension(MeetingExportFormat format);
// "PDF document (*.pdf)" and the like.
std::string_view nameFilter(MeetingExportFormat format);
// "PDF", "Word document", "SRT subtitles", "WebVTT subtitles".
std::string_view kindText(MeetingExportFormat format);

}  // namespace MeetingExportFormats

}  // namespace nolt
