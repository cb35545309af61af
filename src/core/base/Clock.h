// The source of "now" for every rule that depends on time, injected so that tests set and
// advance time instead of sleeping. Two readings: the wall clock as a Timestamp, and a
// monotonic count of seconds for intervals and host uptime, which never steps backwards when
// the wall clock is changed. Implementations may be called from any thread.
#pragma once

#include "core/base/Timestamp.h"

namespace nolt {

class Clock {
public:
    virtual ~Clock() = default;

    // The current wall-clock time.
    virtual Timestamp now() const = 0;
    // Seconds on a clock that only moves forward (CLOCK_MONOTONIC for the system: time since
    // boot, not counting suspend). Only differences between readings mean anything.
    virtual double monotonicSeconds() const = 0;
};

}  // namespace nolt
