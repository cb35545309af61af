// Writes a meeting's export document as a PDF file with the date text in every page header. The
// exports' plain code asks it of the Qt face that lays out the pages.
//
// Threads: called on the export workers, so an implementation must be safe from any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "app/exports/PDFPageSize.h"
#include "core/notes/MeetingExportDocument.h"

namespace nolt {

class PDFWriter {
public:
    virtual ~PDFWriter() = default;
    // The error's sentence when it fails.
    [[nodiscard]] virtual std::expected<void, std::string> writePDF(const MeetingExportDocument& document,
                                                                    const std::filesystem::path& destination,
                                                                    PDFPageSize pageSize,
                                                                    const std::string& dateText) = 0;
};

}  // namespace nolt
