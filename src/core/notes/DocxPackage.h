// Packs the parts of a Word document (WordprocessingML) into the bytes of a DOCX file: a ZIP
// archive with one deflated entry per part, named by the part's path, in the order given. Every
// entry carries the given modification time; ZIP stores the wall-clock time without a zone, so
// callers pass the local civil time of the moment they write. The same parts and time always
// give the same bytes.
// Writing the bytes to a file is the caller's (the exports go through the files layer).
// Pure functions over memory: any thread.
#pragma once

#include "core/base/CivilTime.h"
#include "core/notes/DocxPackageError.h"
#include "core/notes/MeetingExportDocument.h"
#include "core/notes/WordprocessingML.h"

#include <expected>
#include <string>
#include <vector>

namespace nolt::DocxPackage {

[[nodiscard]] std::expected<std::string, DocxPackageError> archive(const std::vector<WordprocessingML::Part>& parts,
                                                                   const CivilTime& modified);

// archive(WordprocessingML::parts(document), modified).
[[nodiscard]] std::expected<std::string, DocxPackageError> bytes(const MeetingExportDocument& document,
                                                                 const CivilTime& modified);

}  // namespace nolt::DocxPackage
