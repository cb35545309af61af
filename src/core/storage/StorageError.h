// Why an operation of the library storage that writes failed: the files layer refused a step,
// a record could not be encoded, a document on disk that cannot be read was left alone rather
// than replaced (it was written by a newer version, or it is beyond the size bound), the
// library is in use by another process, or the repository was not opened for writing.
// message() is the complete sentence for the person; it names the document's file name where
// that helps, never a folder path. A plain value.
#pragma once

#include "core/files/FileError.h"
#include "core/json/JSONError.h"

#include <optional>
#include <string>

namespace nolt {

struct StorageError {
    enum class Kind {
        file,                // the files layer failed; see `fileError`
        encoding,            // the record could not be written as JSON; see `encodingError`
        unreadableDocument,  // the current document is beyond the size bound: kept as it is
        newerDocument,       // the current document is of a newer version that this one cannot read
        libraryInUse,        // another process holds the library's write lock
        notOpenForWriting,   // the repository was never opened for writing
    };

    Kind kind = Kind::file;
    std::optional<FileError> fileError;
    std::optional<JSONError> encodingError;
    // The document's file name ("folders.json") for the two document kinds.
    std::string documentName;

    static StorageError file(FileError error);
    static StorageError encoding(JSONError error);
    static StorageError document(Kind kind, std::string documentName);
    static StorageError of(Kind kind);

    std::string message() const;
    // message() and, for a refused file step, the folder or file it was refused on: for the
    // screen that says why the library cannot be opened at all, where the place is the point.
    std::string messageNamingPlace() const;

    bool operator==(const StorageError&) const = default;
};

}  // namespace nolt
