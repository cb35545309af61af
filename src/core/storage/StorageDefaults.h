// Default values of the library storage types. Defaults that are not listed are empty values.
// Compile-time constants; any thread.
#pragma once

namespace nolt::StorageDefaults {

namespace FolderDirectory {
inline constexpr int schemaVersion = 2;
}

namespace MeetingTombstone {
inline constexpr int schemaVersion = 2;
}

// What every reader of the library is built with; the reader's constructor itself has none.
namespace LibraryReader {
inline constexpr int retries = 3;
inline constexpr double retryDelay = 0.02;
}  // namespace LibraryReader

}  // namespace nolt::StorageDefaults
