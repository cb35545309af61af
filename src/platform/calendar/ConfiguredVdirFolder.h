// The folder to offer first for a vdir folder that a desktop program's configuration names (khal's
// calendars, todoman's task lists): each path as the configuration writes it, "~" standing for the
// home folder and a component with a glob ("*", "?", "[") matching the folders inside the one
// before it, so that a glob and what follows it leave that folder. One path gives its folder,
// several in one folder give that folder, others the first path's. Pure; any thread.
#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nolt::ConfiguredVdirFolder {

std::optional<std::filesystem::path> offered(std::span<const std::string> paths, const std::filesystem::path& home);

// The value of the setting `key` when `line` is "key = value" (white space around either), else
// none.
std::optional<std::string_view> setting(std::string_view line, std::string_view key);

// `text` without white space at either end and without one pair of enclosing quotes.
std::string unquoted(std::string_view text);

// A configuration file longer than this is not read.
inline constexpr std::uint64_t maxConfigurationBytes = 1'048'576;

}  // namespace nolt::ConfiguredVdirFolder
