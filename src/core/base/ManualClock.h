// A clock for tests: it stands still until told to move. advance() moves the wall clock and the
// monotonic clock together, as real time does; set() moves only the wall clock, as a user or
// a time server changing the system time does. Safe to read and move from any thread.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Mutex.h"

namespace nolt {

class ManualClock final : public Clock {
public:
    explicit ManualClock(Timestamp start = Timestamp(), double monotonicStart = 0.0);

    Timestamp now() const override;
    double monotonicSeconds() const override;

    // Sets the wall clock, forwards or backwards; the monotonic clock stays where it is.
    void set(Timestamp now);
    // Moves both clocks forward by `seconds` (not negative).
    void advance(double seconds);

private:
    mutable Mutex mutex_;
    Timestamp now_ GUARDED_BY(mutex_);
    double monotonic_ GUARDED_BY(mutex_);
};

}  // namespace nolt
