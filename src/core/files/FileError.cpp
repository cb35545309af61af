/*
 * Makes the two kinds of file error and turns either into a sentence. The factories record the
 * operation and the reason; message() joins a fixed opening, the phrase from attempted() and an
 * ending chosen by the reason, and does not read the path.
 */
#include "core/files/FileError.h"

#include <system_error>
#include <utility>

namespace nolt {

namespace {

// Each phrase completes "Nolt could not ...", so it starts with a bare verb and carries no full
// stop; message() adds the ending.
const char* attempted(FileOperation operation) {
    switch (operation) {
        case FileOperation::open: return "open a file";
        case FileOperation::read: return "read a file";
        case FileOperation::write: return "write to a file";
        case FileOperation::sync: return "flush a file to disk";
        case FileOperation::close: return "close a file";
        case FileOperation::rename: return "rename a file";
        case FileOperation::link: return "link a file";
        case FileOperation::remove: return "remove a file";
        case FileOperation::truncate: return "shorten a file";
        case FileOperation::createFolder: return "create a folder";
        case FileOperation::syncFolder: return "flush a folder to disk";
        case FileOperation::listFolder: return "list a folder";
        case FileOperation::status: return "read the attributes of a file";
        case FileOperation::resolve: return "resolve the location of a file";
        case FileOperation::setTimes: return "set the modification time of a file";
        case FileOperation::setPermissions: return "set the permissions of a file";
    }
    // Reached only by a value that is no enumerator, since the switch covers each one and has no
    // default.
    return "use a file";
}

}  // namespace

FileError FileError::system(FileOperation operation, int errorNumber, std::filesystem::path path) {
    return FileError{operation, errorNumber, FileErrorReason::system, std::move(path), 0};
}

FileError FileError::refused(FileOperation operation, FileErrorReason reason, std::filesystem::path path) {
    // ELOOP is what open(2) reports for a link under O_NOFOLLOW; the other refusals have no system
    // error behind them and carry 0.
    return FileError{operation, reason == FileErrorReason::symbolicLink ? ELOOP : 0, reason, std::move(path), 0};
}

std::string FileError::message() const {
    std::string text = "Nolt could not ";
    text += attempted(operation);
    switch (reason) {
        case FileErrorReason::system: text += ": " + std::system_category().message(errorNumber) + "."; break;
        case FileErrorReason::symbolicLink: text += " because it is a symbolic link."; break;
        case FileErrorReason::notRegularFile: text += " because it is not a regular file."; break;
        case FileErrorReason::tooLarge: text += " because it is larger than allowed."; break;
    }
    return text;
}

}  // namespace nolt
