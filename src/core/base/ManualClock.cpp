/*
 * Keeps both readings under one mutex, so that advance() moves the pair in one step and no thread
 * reads a half-written value.
 */
#include "core/base/ManualClock.h"

#include <cassert>

#include "core/base/MutexLock.h"

namespace nolt {

ManualClock::ManualClock(Timestamp start, double monotonicStart) : now_(start), monotonic_(monotonicStart) {}

Timestamp ManualClock::now() const {
    MutexLock lock(mutex_);
    return now_;
}

double ManualClock::monotonicSeconds() const {
    MutexLock lock(mutex_);
    return monotonic_;
}

void ManualClock::set(Timestamp now) {
    MutexLock lock(mutex_);
    now_ = now;
}

void ManualClock::advance(double seconds) {
    // A negative step would turn the monotonic reading backwards, which Clock rules out.
    assert(seconds >= 0);
    MutexLock lock(mutex_);
    now_ += seconds;
    monotonic_ += seconds;
}

}  // namespace nolt
