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

}  // namespace nolt::StorageDefaults
