// The folders the audio check records into: "nolt-capture-test-<UUID>" in the temporary
// folder, made with mode 0700 because the test holds the person's voice and the temporary
// folder is shared with every user of the machine. A check's folder goes when the check is
// discarded and at quit; whatever a run that ended without quitting left behind goes at the
// next launch. Stateless functions; any thread, one call per folder at a time.
#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

namespace nolt::AudioCheckFolder {

inline constexpr std::string_view namePrefix = "nolt-capture-test-";

// $TMPDIR when it names an absolute folder, else /tmp.
std::filesystem::path temporaryFolder();

// A new private folder for one check inside `temporary`. An existing name is never reused.
[[nodiscard]] std::expected<std::filesystem::path, FileError> create(FileSystem& files, const std::filesystem::path& temporary);

// Removes the check folders left in `temporary`: real folders (not links) with the prefix that
// belong to this user. Returns how many were removed; failures to remove are skipped.
int removeLeftovers(FileSystem& files, const std::filesystem::path& temporary);

}  // namespace nolt::AudioCheckFolder
