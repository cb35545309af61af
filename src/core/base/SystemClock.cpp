#include "core/base/SystemClock.h"

#include <ctime>

namespace nolt {

Timestamp SystemClock::now() const {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    // Move to the 2001 epoch in integers first, so the fraction is rounded only once.
    constexpr auto kOffset = static_cast<long long>(Timestamp::kUnixEpochOffset);
    auto whole = static_cast<double>(static_cast<long long>(t.tv_sec) - kOffset);
    return Timestamp(whole + static_cast<double>(t.tv_nsec) / 1e9);
}

double SystemClock::monotonicSeconds() const {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace nolt
