// Wall-clock timing for the benchmarks that report their own percentiles. Any thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace nolt::bench {

using SteadyClock = std::chrono::steady_clock;

// The milliseconds since `start`.
inline double milliseconds(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The value below which `share` (0 to 1) of the values lie; `values` must not be empty.
inline double percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

}  // namespace nolt::bench
