// Finding a meeting's folder below "meetings/" on a file system where names are case-sensitive.
// The library names a meeting folder with the identifier's upper-case text, but a folder made
// elsewhere (another tool, a copy from a case-insensitive disk) may spell it in lower or mixed
// case; every lookup by identifier finds such a folder too, so that no second folder is ever
// made for the same meeting. Calls go through the given FileSystem; any thread it allows.
#pragma once

#include "core/base/UUID.h"
#include "core/files/FileSystem.h"

#include <filesystem>
#include <optional>

namespace nolt::MeetingFolderLookup {

// The entry of `meetingsRoot` that names meeting `id`: the upper-case name when anything has
// it, else the first entry in listing order whose name reads as the same identifier in another
// letter case; nothing when there is none (or the folder cannot be listed).
std::optional<std::filesystem::path> existing(FileSystem& files, const std::filesystem::path& meetingsRoot,
                                              const UUID& id);

// The folder to use for meeting `id`: the existing entry, else the upper-case name (not created).
std::filesystem::path folder(FileSystem& files, const std::filesystem::path& meetingsRoot, const UUID& id);

}  // namespace nolt::MeetingFolderLookup
