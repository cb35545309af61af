// An action run once, some time after it was requested: a debounce or a coalesced save.
//   Restart::onEveryRequest  a debounce: every request starts the wait again, so the action
//                            runs `seconds` after the last request of a burst;
//   Restart::never           a coalesced save: the wait counts from the first request, and
//                            requests while it is pending join it.
// A request made while the action runs (or after it) schedules a new run. Destroying the call
// cancels a pending run without running it.
//
// Threads: the loop's thread only; the action runs there.
#pragma once

#include <functional>

#include "core/async/MainLoop.h"

namespace nolt {

class DelayedCall {
public:
    enum class Restart { onEveryRequest, never };

    DelayedCall(MainLoop& loop, double seconds, Restart restart, std::move_only_function<void()> action,
                MainLoop::Precision precision = MainLoop::Precision::coarse);
    ~DelayedCall();
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    // Schedules the action, or restarts the wait (per Restart).
    void request();
    // Runs a pending action now; nothing when none is pending.
    void flush();
    // Drops a pending action.
    void cancel();
    bool pending() const { return timer_ != 0; }

private:
    void run();

    MainLoop& loop_;
    double seconds_;
    Restart restart_;
    std::move_only_function<void()> action_;
    MainLoop::Precision precision_;
    MainLoop::TimerID timer_ = 0;
};

}  // namespace nolt
