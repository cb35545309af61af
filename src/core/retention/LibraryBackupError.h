// Why a library backup, verification or restore did not happen, each case with the sentence
// shown to the person unchanged. Byte counts are written as every size is (ByteCountText).
// A plain value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt {

struct LibraryBackupError {
    enum class Kind {
        busy,                // message: the refusal sentence of whoever refused
        newerFormat,         // version
        newerSchema,         // version
        unsafePath,          // path
        missingFile,         // path
        sizeMismatch,        // path
        hashMismatch,        // path
        diskFull,            // needed, available
        permission,          // path (a file-system path)
        io,                  // message
        rollbackIncomplete,  // message (the cause's sentence), previousLibrary
        cancelled,
        destinationInsideLibrary,  // also the library itself or a folder that holds it
        notABackup,
        // An existing folder at the destination that is not an earlier backup: it is never
        // replaced.
        destinationNotABackup,  // path
    };

    Kind kind = Kind::io;
    std::string message;
    std::string path;
    std::int64_t version = 0;
    std::optional<std::int64_t> needed;
    std::optional<std::int64_t> available;
    std::filesystem::path previousLibrary;

    static LibraryBackupError of(Kind kind) { return LibraryBackupError{.kind = kind}; }
    static LibraryBackupError withPath(Kind kind, std::string path) {
        return LibraryBackupError{.kind = kind, .path = std::move(path)};
    }
    static LibraryBackupError io(std::string message) {
        return LibraryBackupError{.kind = Kind::io, .message = std::move(message)};
    }
    static LibraryBackupError busy(std::string message) {
        return LibraryBackupError{.kind = Kind::busy, .message = std::move(message)};
    }
    static LibraryBackupError newer(Kind kind, std::int64_t version) {
        return LibraryBackupError{.kind = kind, .version = version};
    }
    static LibraryBackupError diskFull(std::optional<std::int64_t> needed, std::optional<std::int64_t> available) {
        return LibraryBackupError{.kind = Kind::diskFull, .needed = needed, .available = available};
    }
    static LibraryBackupError rollbackIncomplete(std::string cause, std::filesystem::path previousLibrary) {
        return LibraryBackupError{.kind = Kind::rollbackIncomplete,
                                  .message = std::move(cause),
                                  .previousLibrary = std::move(previousLibrary)};
    }

    // The sentence for the person.
    std::string description() const;

    bool operator==(const LibraryBackupError&) const = default;
};

}  // namespace nolt
