// The folders the audio check records into: "nolt-capture-test-<UUID>" in the temporary
// folder, made with mode 0700 because the test holds the person's voice and the temporary
// folder is shared with every user of the machine. A check's folder goes when the check is
// discarded and at quit; whatever a run that ended without quitting left behind goes at the
// next launch. A check holds its folder's in-use lock while it lives, so the leftovers swept at
// another launch or quit (of this app or of another copy run by the same user) are never a
// running check's. Stateless functions; any thread, one call per folder at a time.
#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "core/files/FileError.h"
#include "core/files/FileLock.h"
#include "core/files/FileSystem.h"

namespace nolt::AudioCheckFolder {

inline constexpr std::string_view namePrefix = "nolt-capture-test-";
// The file inside a check's folder whose lock its check holds.
inline constexpr std::string_view inUseName = ".in-use";

struct Folder {
    std::filesystem::path path;
    // Held until the folder is removed.
    FileLock inUse;
};

// $TMPDIR when it names an absolute folder, else /tmp.
std::filesystem::path temporaryFolder();

// A new private folder for one check inside `temporary`, its in-use lock taken before the
// folder shows under its name. An existing name is never reused.
[[nodiscard]] std::expected<Folder, FileError> create(FileSystem& files, const std::filesystem::path& temporary);

// Removes the check folders left in `temporary`: real folders (not links) with the prefix that
// belong to this user and whose in-use lock no check holds. Returns how many were removed;
// failures to remove are skipped.
int removeLeftovers(FileSystem& files, const std::filesystem::path& temporary);

}  // namespace nolt::AudioCheckFolder
