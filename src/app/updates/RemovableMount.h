// The removable disk or disk image that holds a path: the mount point below "/media/" or
// "/run/media/" (where the desktop mounts them) under which the path lies, read from the
// mount table. AppLocation's volume probe. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt {
class FileSystem;
}

namespace nolt::RemovableMount {

// From `mounts` in the format of /proc/self/mounts (octal escapes such as "\040" decoded):
// the longest such mount point that is `path` or a folder above it; none when there is none.
std::optional<std::string> mountPoint(std::string_view path, std::string_view mounts);

// The same over this process's mount table, read through `files`; none when it cannot be read.
std::optional<std::string> mountPoint(FileSystem& files, std::string_view path);

}  // namespace nolt::RemovableMount
