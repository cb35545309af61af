/*
 * Returns one fixed sentence whatever `detail` holds, so library wording stays out of it.
 */
#include "core/notes/DocxPackageError.h"

namespace nolt {

std::string DocxPackageError::message() const {
    return "Nolt could not make the Word document. Your notes are saved; try the export again.";
}

}  // namespace nolt
