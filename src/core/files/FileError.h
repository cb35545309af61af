// The error of every operation of the files layer: what was attempted, the system's error
// number, and the path it was attempted on. The path is kept apart from message(), which never
// contains it, so a message can be shown or logged without leaking user folder names; callers
// that need the path (to report or redact it themselves) read `path`. A plain value.
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>

namespace nolt {

enum class FileOperation {
    open,
    read,
    write,
    sync,
    close,
    rename,
    link,
    remove,
    truncate,
    createFolder,
    syncFolder,
    listFolder,
    status,
    resolve,
    setTimes,
    setPermissions,
};

// Why an operation failed: the system refused it (see errorNumber), or Nolt refused the file.
enum class FileErrorReason {
    system,
    symbolicLink,    // opened without following links and the name is a link (errorNumber ELOOP)
    notRegularFile,  // a folder, FIFO, device or socket where a regular file was required
    tooLarge,        // larger than the size bound the caller gave
};

struct FileError {
    FileOperation operation = FileOperation::open;
    // The system's error number (errno); 0 for a refusal of Nolt's own.
    int errorNumber = 0;
    FileErrorReason reason = FileErrorReason::system;
    std::filesystem::path path;
    // For a failed append: how many bytes of that record had reached the file before the
    // failure (WritableFile::append then cuts them away again). 0 for every other operation.
    std::size_t bytesWritten = 0;

    static FileError system(FileOperation operation, int errorNumber, std::filesystem::path path);
    static FileError refused(FileOperation operation, FileErrorReason reason, std::filesystem::path path);

    bool notFound() const { return reason == FileErrorReason::system && errorNumber == ENOENT; }
    bool alreadyExists() const { return reason == FileErrorReason::system && errorNumber == EEXIST; }

    // One complete sentence without the path, such as
    // "Nolt could not write to a file: No space left on device."
    std::string message() const;

    bool operator==(const FileError&) const = default;
};

}  // namespace nolt
