// The calendar folder that khal's own configuration ("khal/config" in the configuration folder)
// names: the `path` of each calendar in its [calendars] section, as ConfiguredVdirFolder offers
// them; none without a readable configuration or a calendar in it.
//
// Threads: blocking file work for a worker thread; each call stands alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/files/FileSystem.h"

namespace nolt::KhalConfiguration {

std::optional<std::filesystem::path> calendarFolder(FileSystem& files, const std::filesystem::path& configFolder,
                                                    const std::filesystem::path& home);

// The same from the text of the configuration.
std::optional<std::filesystem::path> calendarFolder(std::string_view configuration, const std::filesystem::path& home);

}  // namespace nolt::KhalConfiguration
