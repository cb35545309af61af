// A size as people read it in file lists, the one form of every size the app shows: decimal
// units ("0 bytes", "1 byte", "512 bytes", "12 KB", "3.4 MB", "1.25 GB"), kilobytes whole,
// megabytes with one decimal and larger units with two, trailing zeros dropped. Digits never
// depend on the process locale. A pure function; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace nolt::ByteCountText {

std::string file(std::int64_t bytes);

}  // namespace nolt::ByteCountText
