// A recognised token with its time, as speech engines hand them to passage grouping. A plain
// value.
#pragma once

#include <string>

namespace nolt {

struct TimedToken {
    std::string text;
    // Seconds from the start of the recording.
    double start = 0;
    double end = 0;
};

}  // namespace nolt
