// Import failures that the storage caused rather than the file: a full disk (or quota) and a
// refused permission, told apart by the file system's error number so that an import passes
// them on unchanged instead of blaming the recording.
#pragma once

#include <optional>
#include <string_view>

#include "core/files/FileError.h"

namespace nolt {

enum class ImportStorageFailure { diskFull, noPermission };

namespace ImportStorageFailures {

// diskFull for ENOSPC and EDQUOT, noPermission for EACCES, EPERM and EROFS (a read-only
// volume is the folder refusing the write, not a full disk); else none.
std::optional<ImportStorageFailure> classify(const FileError& error);

// The sentence the person reads.
std::string_view message(ImportStorageFailure failure);

}  // namespace ImportStorageFailures
}  // namespace nolt
