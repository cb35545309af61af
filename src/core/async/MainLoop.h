// The loop that owns the app's state: the Qt main thread in the app, a ManualLoop in tests.
// Tasks run on it, timers fire on it, and work done elsewhere comes back to it through post().
//
// Threads: post() may be called from any thread; every other member only from the loop's own
// thread. The loop must outlive every task, timer and background job that resumes on it.
#pragma once

#include <cstdint>
#include <functional>

#include "core/base/Clock.h"

namespace nolt {

class MainLoop {
public:
    // precise: the period must not drift (the loop's most exact timer); coarse: the loop may
    // group wake-ups to save power.
    enum class Precision { coarse, precise };
    using TimerID = std::uint64_t;  // never 0, which callers may keep for "no timer"
    using Job = std::move_only_function<void()>;

    virtual ~MainLoop() = default;

    // Runs `job` on the loop soon, after the jobs posted before it. Any thread. A job must not
    // throw.
    virtual void post(Job job) = 0;
    // Runs `job` once, `seconds` from now (at once for zero or less). Timers due at the same
    // time fire in the order they were set.
    virtual TimerID after(double seconds, Precision precision, Job job) = 0;
    // Drops a timer that has not fired; an unknown or fired timer is ignored.
    virtual void cancel(TimerID timer) = 0;
    // True when called on the loop's own thread.
    virtual bool isCurrent() const = 0;
    // The clock whose monotonic reading the timers follow.
    virtual const Clock& clock() const = 0;
};

}  // namespace nolt
