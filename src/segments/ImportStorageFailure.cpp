#include "segments/ImportStorageFailure.h"

#include <cerrno>

namespace nolt::ImportStorageFailures {

std::optional<ImportStorageFailure> classify(const FileError& error) {
    if (error.reason != FileErrorReason::system) return std::nullopt;
    switch (error.errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return ImportStorageFailure::diskFull;
        case EACCES:
        case EPERM:
            return ImportStorageFailure::noPermission;
        default:
            return std::nullopt;
    }
}

}  // namespace nolt::ImportStorageFailures
