#include "tools/nolt-llm/GenerationThreads.h"

#include <algorithm>
#include <utility>

namespace nolt {

GenerationThreads::GenerationThreads(int64_t full) : full_(std::max<int64_t>(1, full)), current_(full_) {}

int64_t GenerationThreads::next(double wallSeconds, double waitSeconds) {
    const bool shared = wallSeconds > 0 && waitSeconds > kSharedWait * wallSeconds * static_cast<double>(current_);
    const bool rose = std::exchange(rising_, false);
    if (shared && current_ > 1) {
        if (rose) hold_ = std::min(hold_ * 2, kLongestHold);
        current_ = std::max<int64_t>(1, current_ / 2);
        windowsLeft_ = hold_;
    } else if (!shared && rose) {
        hold_ = kFirstHold;
    }
    if (current_ < full_ && --windowsLeft_ < 0) {
        current_ = std::min(full_, current_ * 2);
        rising_ = true;
    }
    return current_;
}

}  // namespace nolt
