// Writes one meeting in one file form: the notes export document as PDF (by the given PDF
// writer) or Word, or the transcript as SRT or WebVTT subtitles with speakers named by the
// meeting's roster. Every file replaces the destination in one step, so a failed export leaves
// an earlier file as it was. Also the meeting's date text of the exports ("Wednesday, May 1,
// 2024") and the speakers the export documents read.
//
// Stateless functions; any thread. The PDF writer must be safe to call on the calling thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "app/exports/MeetingExportFormat.h"
#include "app/exports/PDFPageSize.h"
#include "app/exports/PDFWriter.h"
#include "core/base/CivilTime.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"
#include "core/notes/MeetingExport.h"
#include "core/notes/MeetingExportDocument.h"
#include "core/text/TimeZone.h"

namespace nolt::MeetingFileExport {

struct Environment {
    FileSystem& files;
    PDFWriter& pdf;
    PDFPageSize pageSize;
    // The local wall-clock time of the export, which a Word file's entries carry.
    CivilTime exportedAt;
};

// The error's complete sentence when it fails.
[[nodiscard]] std::expected<void, std::string> write(const Meeting& meeting, MeetingExportFormat format,
                                                     const MeetingExport::Options& options,
                                                     const std::filesystem::path& destination,
                                                     const Environment& environment);

// The start (else creation) day in the locale's full date style, in `zone`.
std::string dateText(const Meeting& meeting, std::string_view locale, const TimeZone& zone);

// The roster's view for the export documents.
MeetingExport::Speakers speakers(const Meeting& meeting, const std::optional<std::string>& yourName,
                                 const std::vector<TranscriptSegment>& ordered);

}  // namespace nolt::MeetingFileExport
