// The spare room kept past the end of a text read whole: the JSON parser reads whole words past
// a text's end, and with this room it parses a large document where it lies rather than in a
// padded copy. Whole-file reads leave it; the parser checks for it. Compile-time constant.
#pragma once

#include <cstddef>

namespace nolt {

inline constexpr std::size_t kTextSpareRoom = 64;

}  // namespace nolt
