// The text of Word, PowerPoint and Excel files (DOCX, PPTX, XLSX): the archive's known parts,
// each read into memory under strict limits (10,000 entries looked at, 6,000,000 bytes a part,
// 15,000,000 bytes a document, 100 slides or sheets) and checked against its CRC-32, parsed
// as XML without document type declarations or entities, and assembled as plain text with
// "[Slide N]" or "[Sheet <name>]" labels. Office files come from people and are treated as
// hostile; any failure discards everything read from the document.
//
// Pure apart from reading the file: any thread, one call per document.
#pragma once

#include "app/documents/MeetingMaterialText.h"

#include <filesystem>
#include <string_view>

namespace nolt::OfficeMaterialText {

// `fileType` is the lower-cased extension: "docx", "pptx" or "xlsx".
MeetingMaterialText::Extraction extract(const std::filesystem::path& file, std::string_view fileType);

}  // namespace nolt::OfficeMaterialText
