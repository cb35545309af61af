// The normal form of a meeting's tags, which the meeting applies to its `tags` on reading and
// on every assignment, and the key under which two spellings count as the same tag.
// Pure functions: any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::MeetingTags {

// Characters (user-perceived) a tag keeps.
inline constexpr std::size_t maximumLength = 60;

// One tag: trimmed of white space and line breaks; every leading "#" dropped, trimming spaces
// (not line breaks) again after each; inner runs of white space and line breaks turned into
// single spaces; cut to its first 60 characters. Nothing when the result is empty.
std::optional<std::string> normalize(std::string_view tag);

// A list: each tag normalised in order, those that give nothing dropped, and a tag kept only
// when no earlier kept tag has the same key; the first spelling wins, the order is kept.
std::vector<std::string> normalize(const std::vector<std::string>& tags);

// The comparison key: the tag folded case-insensitively and diacritic-insensitively, without
// a locale ("Café" and "CAFE" share a key).
std::string key(std::string_view tag);

// Whether `tags` holds `tag`: the text is normalised (false when nothing remains), then
// compared by key with each entry as it is (entries are not normalised again).
bool matches(const std::vector<std::string>& tags, std::string_view tag);

}  // namespace nolt::MeetingTags
