// The normal form of a meeting's tags and the key under which two spellings are one tag, as
// the index stores and filters them.
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::IndexTags {

// Trimmed of white space and line breaks; every leading "#" dropped, trimming spaces and tabs
// again after each; inner runs of white space and line breaks turned into single spaces; cut
// to its first 60 characters. None when nothing is left.
std::optional<std::string> normalize(std::string_view tag);

// Folded case- and diacritic-insensitively without a locale.
std::string key(std::string_view tag);

}  // namespace nolt::IndexTags
