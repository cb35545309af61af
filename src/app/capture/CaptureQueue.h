// A serial queue with timers for the capture engine's real-time state: one worker thread runs
// posted jobs first in first out and fires timers at their due time on the clock's monotonic
// reading. It is the capture queue of a recording run and the control queue of a source, as a
// MainLoop, so the same rules run on a ManualLoop in tests. No job polls or sleeps: the worker
// waits on a condition until the next job or the next due timer.
//
// The worker asks for a low real-time priority (SCHED_FIFO 5, as sound servers give their
// clients), so a machine busy on every core does not hold recorded audio back; where the
// process may not have it (no RLIMIT_RTPRIO), the worker keeps the normal priority.
//
// Threads: post(), after() and cancel() from any thread. Destroying the queue runs the jobs
// already posted, drops the timers that have not fired and joins the worker; it must not be
// destroyed from its own thread.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>

#include "core/async/MainLoop.h"
#include "core/base/ConditionVariable.h"

namespace nolt {

class CaptureQueue final : public MainLoop {
public:
    enum class Priority { normal, realtime };

    CaptureQueue(std::string label, const Clock& clock, Priority priority = Priority::normal);
    ~CaptureQueue() override;
    CaptureQueue(const CaptureQueue&) = delete;
    CaptureQueue& operator=(const CaptureQueue&) = delete;

    void post(Job job) override;
    TimerID after(double seconds, Precision precision, Job job) override;
    void cancel(TimerID timer) override;
    bool isCurrent() const override { return std::this_thread::get_id() == worker_.get_id(); }
    const Clock& clock() const override { return clock_; }

private:
    using TimerKey = std::pair<double, TimerID>;  // due time, then order of setting

    void run(Priority priority);

    const std::string label_;
    const Clock& clock_;
    mutable Mutex mutex_;
    ConditionVariable wake_;
    std::deque<Job> jobs_ GUARDED_BY(mutex_);
    std::map<TimerKey, Job> timers_ GUARDED_BY(mutex_);
    std::unordered_map<TimerID, double> dueByTimer_ GUARDED_BY(mutex_);
    TimerID lastTimer_ GUARDED_BY(mutex_) = 0;
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::thread worker_;
};

}  // namespace nolt
