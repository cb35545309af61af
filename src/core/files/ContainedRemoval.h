// Removing a file that a stored record names inside its folder without ever leaving that
// folder: the path is checked as SafePath::join checks it, and every step from the folder down
// is opened with O_NOFOLLOW, the last name removed with unlinkat(2) on the descriptor of the
// folder that holds it. A symbolic link in the folder's place or on the way, also one swapped
// in between a check and the removal, fails (ELOOP or ENOTDIR) instead of leading elsewhere; a
// link at the last name is itself removed, never what it names. Works on the system's file
// system directly; any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "core/files/FileError.h"

namespace nolt::ContainedRemoval {

// A `relative` that SafePath::join refuses fails with EINVAL.
[[nodiscard]] std::expected<void, FileError> removeFile(const std::filesystem::path& folder, std::string_view relative);

}  // namespace nolt::ContainedRemoval
