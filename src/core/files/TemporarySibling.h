// The hidden temporary file that an atomic replacement writes beside the file it replaces,
// ".<name>.tmp-<16 lower-case hex digits>": one rule for the writer that names it
// (FileSystem::replaceAtomically) and for whoever must tell what a killed writer left from a
// file of the same folder. Pure functions: any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace nolt::TemporarySibling {

// A fresh temporary name beside `path`, with 8 random bytes of the system's secure source.
std::filesystem::path of(const std::filesystem::path& path);

// The name of the file that `name` (a file name, without a folder) is the temporary sibling of,
// when it is exactly of the form `of` makes; a view into `name`.
std::optional<std::string_view> targetOf(std::string_view name);

}  // namespace nolt::TemporarySibling
