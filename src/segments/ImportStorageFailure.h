// Import failures that the storage caused rather than the file: a full disk (or quota) and a
// refused permission, told apart by the file system's error number so that an import passes
// them on unchanged instead of blaming the recording.
#pragma once

#include <optional>

#include "core/files/FileError.h"

namespace nolt {

enum class ImportStorageFailure { diskFull, noPermission };

namespace ImportStorageFailures {

// diskFull for ENOSPC and EDQUOT, noPermission for EACCES and EPERM; else none.
std::optional<ImportStorageFailure> classify(const FileError& error);

}  // namespace ImportStorageFailures
}  // namespace nolt
