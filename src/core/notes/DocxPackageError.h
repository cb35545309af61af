// Why a Word document could not be packed. The only cause is the ZIP library refusing its
// work (in practice: memory ran out). Plain data: any thread.
#pragma once

#include <string>

namespace nolt {

struct DocxPackageError {
    // The ZIP library's own description, for the diagnostic log; never shown to people.
    std::string detail;

    // "Nolt could not make the Word document. Your notes are saved; try the export again."
    std::string message() const;

    bool operator==(const DocxPackageError&) const = default;
};

}  // namespace nolt
