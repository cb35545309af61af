// The task folder that todoman's own configuration ("todoman/config.py" in the configuration
// folder) names: its `path` setting, a folder of one task list or a glob of several, as
// ConfiguredVdirFolder offers it; none without a readable configuration or a plain text `path`.
//
// Threads: blocking file work for a worker thread; each call stands alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/files/FileSystem.h"

namespace nolt::TodomanConfiguration {

std::optional<std::filesystem::path> taskFolder(FileSystem& files, const std::filesystem::path& configFolder,
                                                const std::filesystem::path& home);

// The same from the text of the configuration.
std::optional<std::filesystem::path> taskFolder(std::string_view configuration, const std::filesystem::path& home);

}  // namespace nolt::TodomanConfiguration
