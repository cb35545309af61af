// A MainLoop for tests, on virtual time: nothing runs until the test says so. runUntilIdle()
// runs what is ready; advance() moves the ManualClock (wall and monotonic together), firing the
// timers on the way in due order with the clock set to each one's due time. So rules that wait
// are tested without sleeping.
//
// Threads: the loop belongs to the thread that made it. post() may be called from any thread
// and wakes a runUntil() that is waiting for work from real threads (a pool, a platform
// callback). Everything else only from the loop's thread.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>

#include "core/async/MainLoop.h"
#include "core/base/ConditionVariable.h"
#include "core/base/ManualClock.h"

namespace nolt {

class ManualLoop final : public MainLoop {
public:
    // A loop on a clock of its own, starting at the reference date and monotonic zero.
    ManualLoop();
    // A loop on `clock`, which must outlive it; the test may read and set it too.
    explicit ManualLoop(ManualClock& clock);
    ~ManualLoop() override;
    ManualLoop(const ManualLoop&) = delete;
    ManualLoop& operator=(const ManualLoop&) = delete;

    void post(Job job) override;
    TimerID after(double seconds, Precision precision, Job job) override;
    void cancel(TimerID timer) override;
    bool isCurrent() const override;
    const Clock& clock() const override { return clock_; }
    ManualClock& manualClock() { return clock_; }

    // Runs posted jobs and due timers, first in first out, until nothing is ready. Time stands.
    void runUntilIdle();
    // Moves the clock forward by `seconds`, stopping at each timer that falls due on the way to
    // fire it (and whatever it makes ready) before going on.
    void advance(double seconds);
    // Runs what is ready, then waits in real time for posts from other threads, until `done`
    // holds or `realTimeoutSeconds` pass; returns done(). Virtual time stands.
    bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds);

    // Timers set and neither fired nor cancelled.
    std::size_t pendingTimers() const;

private:
    using TimerKey = std::pair<double, TimerID>;  // due time, then order of setting

    bool runOneReady();
    std::optional<double> nextDue() const;

    std::unique_ptr<ManualClock> ownedClock_;
    ManualClock& clock_;
    std::thread::id thread_;

    mutable Mutex mutex_;
    ConditionVariable posted_;
    std::deque<Job> jobs_ GUARDED_BY(mutex_);
    std::map<TimerKey, Job> timers_ GUARDED_BY(mutex_);
    std::unordered_map<TimerID, double> dueByTimer_ GUARDED_BY(mutex_);
    TimerID lastTimer_ GUARDED_BY(mutex_) = 0;
};

}  // namespace nolt
