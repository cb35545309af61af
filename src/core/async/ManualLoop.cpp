/*
 * Queues posted jobs and timers under one mutex, and runOneReady() takes them out one at a time
 * for runUntilIdle(), advance() and runUntil(). Each timer sits in two maps that must change
 * together: one sorted by due time and then id, the other giving the due time for an id, so that
 * cancel() can rebuild the sorted key.
 */
#include "core/async/ManualLoop.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace nolt {

namespace {

// Sums of decimal steps drift in binary (ten 0.1 s steps fall short of 1 s by 1e-16): a timer
// counts as due within a nanosecond, so a test that advances in steps meets its timers.
constexpr double kDueTolerance = 1e-9;

}  // namespace

ManualLoop::ManualLoop()
    : ownedClock_(std::make_unique<ManualClock>()), clock_(*ownedClock_), thread_(std::this_thread::get_id()) {}

ManualLoop::ManualLoop(ManualClock& clock) : clock_(clock), thread_(std::this_thread::get_id()) {}

ManualLoop::~ManualLoop() = default;

void ManualLoop::post(Job job) {
    {
        MutexLock lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    posted_.notify_all();
}

MainLoop::TimerID ManualLoop::after(double seconds, Precision, Job job) {
    assert(isCurrent());
    double due = clock_.monotonicSeconds() + std::max(seconds, 0.0);
    MutexLock lock(mutex_);
    // Incremented before use, so the first id is 1 and 0 stays free.
    TimerID timer = ++lastTimer_;
    timers_.emplace(TimerKey{due, timer}, std::move(job));
    dueByTimer_.emplace(timer, due);
    return timer;
}

void ManualLoop::cancel(TimerID timer) {
    assert(isCurrent());
    Job dropped;  // destroyed outside the lock: it may own things whose destructors post
    MutexLock lock(mutex_);
    auto found = dueByTimer_.find(timer);
    if (found == dueByTimer_.end()) return;
    auto node = timers_.find(TimerKey{found->second, timer});
    dropped = std::move(node->second);
    timers_.erase(node);
    dueByTimer_.erase(found);
}

bool ManualLoop::isCurrent() const { return std::this_thread::get_id() == thread_; }

std::size_t ManualLoop::pendingTimers() const {
    MutexLock lock(mutex_);
    return timers_.size();
}

// Posted jobs go before due timers. A timer leaves both maps before its job runs, so a job that
// cancels its own timer finds nothing. The job is called unlocked because post(), after() and
// cancel() take the mutex.
bool ManualLoop::runOneReady() {
    Job job;
    {
        MutexLock lock(mutex_);
        if (!jobs_.empty()) {
            job = std::move(jobs_.front());
            jobs_.pop_front();
        } else if (!timers_.empty() && timers_.begin()->first.first <= clock_.monotonicSeconds() + kDueTolerance) {
            auto first = timers_.begin();
            dueByTimer_.erase(first->first.second);
            job = std::move(first->second);
            timers_.erase(first);
        } else {
            return false;
        }
    }
    job();
    return true;
}

void ManualLoop::runUntilIdle() {
    assert(isCurrent());
    while (runOneReady()) {
    }
}

std::optional<double> ManualLoop::nextDue() const {
    MutexLock lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

void ManualLoop::advance(double seconds) {
    assert(isCurrent() && seconds >= 0);
    double target = clock_.monotonicSeconds() + seconds;
    runUntilIdle();
    // The earliest due time is read again on each pass, since a fired job may set or cancel
    // timers. Advancing 1 s from 0 with a timer at 0.3 whose job sets another 0.2 s later stops at
    // 0.3, then about 0.5, then 1.
    for (std::optional<double> due = nextDue(); due && *due <= target + kDueTolerance; due = nextDue()) {
        double now = clock_.monotonicSeconds();
        if (*due > now) clock_.advance(*due - now);
        runUntilIdle();
    }
    double now = clock_.monotonicSeconds();
    // The tolerance lets a timer just past the target fire, leaving the clock slightly beyond it;
    // the clock is then left alone.
    if (target > now) clock_.advance(target - now);
    runUntilIdle();
}

bool ManualLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    assert(isCurrent());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeoutSeconds);
    while (true) {
        runUntilIdle();
        if (done()) return true;
        // jobs_ is checked under the lock that the wait releases, so a post arriving after
        // runUntilIdle() is not missed.
        MutexLock lock(mutex_);
        while (jobs_.empty()) {
            if (posted_.wait_until(lock, deadline) == std::cv_status::timeout && jobs_.empty()) {
                lock.unlock();
                runUntilIdle();
                return done();
            }
        }
    }
}

}  // namespace nolt
