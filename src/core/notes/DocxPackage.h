// Packs the parts of a Word document (WordprocessingML) into the bytes of a DOCX file: a ZIP
// archive with one deflated entry per part, named by the part's path, in the order given. The
// entries carry a fixed time stamp, so the same document always gives the same bytes.
// Writing the bytes to a file is the caller's (the exports go through the files layer).
// Pure functions over memory: any thread.
#pragma once

#include "core/notes/DocxPackageError.h"
#include "core/notes/MeetingExportDocument.h"
#include "core/notes/WordprocessingML.h"

#include <expected>
#include <string>
#include <vector>

namespace nolt::DocxPackage {

[[nodiscard]] std::expected<std::string, DocxPackageError> archive(const std::vector<WordprocessingML::Part>& parts);

// archive(WordprocessingML::parts(document)).
[[nodiscard]] std::expected<std::string, DocxPackageError> bytes(const MeetingExportDocument& document);

}  // namespace nolt::DocxPackage
