// The shared rule of the office collectors: a line is kept while fewer than 40,000 characters
// are stored, and each kept line counts its characters plus one for its line break.
// Pure: any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nolt::OfficeCollectedLines {

inline constexpr std::size_t maximumCharacters = 40'000;

// Appends `line` to `lines` unless it is empty or the budget is spent, counting it in `stored`.
void add(std::vector<std::string>& lines, std::size_t& stored, std::string line);

}  // namespace nolt::OfficeCollectedLines
