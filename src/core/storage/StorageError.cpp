/*
 * Builds storage errors and words them for the person. Each factory fills only the fields its kind
 * uses; message() then chooses by kind, passing on the files layer's own sentence where there is
 * one, and messageNamingPlace() extends that with a path.
 */
#include "core/storage/StorageError.h"

#include "core/storage/StorageNotices.h"

#include <fmt/format.h>

#include <utility>

namespace nolt {

StorageError StorageError::file(FileError error) {
    return StorageError{.kind = Kind::file, .fileError = std::move(error)};
}

StorageError StorageError::encoding(JSONError error) {
    return StorageError{.kind = Kind::encoding, .encodingError = std::move(error)};
}

// The kind is not checked: message() shows the name only for unreadableDocument and newerDocument
// and ignores it for the others.
StorageError StorageError::document(Kind kind, std::string documentName) {
    return StorageError{.kind = kind, .documentName = std::move(documentName)};
}

StorageError StorageError::of(Kind kind) { return StorageError{.kind = kind}; }

std::string StorageError::message() const {
    switch (kind) {
        // A default-constructed error has this kind and no fileError, hence the fallback sentence.
        case Kind::file: return fileError ? fileError->message() : "Nolt could not use a file of the library.";
        case Kind::encoding:
            return fmt::format("Nolt could not save a library document. {}",
                               encodingError ? encodingError->message() : std::string());
        case Kind::unreadableDocument: return StorageNotices::unreadable(documentName);
        case Kind::newerDocument:
            return fmt::format(
                "{} was saved by a newer version of Nolt and was left unchanged. Update Nolt to "
                "change it.",
                documentName);
        case Kind::libraryInUse: return "Another Nolt is already using this library. Quit it, then open Nolt again.";
        case Kind::notOpenForWriting: return "Nolt has not opened this library for changes.";
    }
    // Reached only by a value outside the enumeration. Leaving out a default label lets compilers
    // warn when a new kind has no case.
    return "Nolt could not change the library.";
}

std::string StorageError::messageNamingPlace() const {
    // Without a path there is no place to name, so the plain message has to do.
    if (kind != Kind::file || !fileError || fileError->path.empty()) return message();
    const FileOperation operation = fileError->operation;
    // Any operation not listed here is worded as "file", so a new folder operation must be added.
    // A failed listFolder on /a/b ends in "The folder is /a/b".
    const bool folder = operation == FileOperation::createFolder || operation == FileOperation::syncFolder ||
                        operation == FileOperation::listFolder;
    return fmt::format("{} The {} is {}", message(), folder ? "folder" : "file", fileError->path.string());
}

}  // namespace nolt
