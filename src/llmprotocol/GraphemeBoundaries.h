// Where the user-perceived characters (extended grapheme clusters) of a UTF-8 text begin.
// Pure function: any thread.
#pragma once

#include <string_view>
#include <vector>

namespace nolt {

// The byte offsets of every character boundary of the text, 0 and the text's length
// included, in ascending order (just {0} for an empty text).
std::vector<size_t> graphemeBoundaries(std::string_view text);

}  // namespace nolt
