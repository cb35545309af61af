/*
 * Sorts a file system error into the storage failures an import reports as such, and gives the
 * sentence for each.
 */
#include "segments/ImportStorageFailure.h"

#include <cerrno>

namespace nolt::ImportStorageFailures {

std::optional<ImportStorageFailure> classify(const FileError& error) {
    // errorNumber is looked at only for a system error; any other reason gives none.
    if (error.reason != FileErrorReason::system) return std::nullopt;
    switch (error.errorNumber) {
        case ENOSPC:
        case EDQUOT: return ImportStorageFailure::diskFull;
        case EACCES:
        case EPERM:
        case EROFS: return ImportStorageFailure::noPermission;
        // EIO, for one, ends here, and ImportProbe::convert then reports the recording as
        // unreadable.
        default: return std::nullopt;
    }
}

std::string_view message(ImportStorageFailure failure) {
    switch (failure) {
        case ImportStorageFailure::diskFull:
            return "Not enough free space on the disk holding your Nolt library. Free some space and import again.";
        case ImportStorageFailure::noPermission:
            return "Nolt can't write to your library folder. Check the folder's permissions and try again.";
    }
    return {};
}

}  // namespace nolt::ImportStorageFailures
