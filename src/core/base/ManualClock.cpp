#include "core/base/ManualClock.h"

#include <cassert>

namespace nolt {

ManualClock::ManualClock(Timestamp start, double monotonicStart) : now_(start), monotonic_(monotonicStart) {}

Timestamp ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double ManualClock::monotonicSeconds() const {
    std::lock_guard lock(mutex_);
    return monotonic_;
}

void ManualClock::set(Timestamp now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

void ManualClock::advance(double seconds) {
    assert(seconds >= 0);
    std::lock_guard lock(mutex_);
    now_ += seconds;
    monotonic_ += seconds;
}

}  // namespace nolt
