/*
 * One worker thread drains a list of jobs and a map of timers sorted by due time. One mutex guards
 * both and is released while a job runs, so a job may itself post, set or cancel. Queued jobs go
 * before due timers, and post() and after() notify the worker so that it works out its wait anew.
 */
#include "app/capture/CaptureQueue.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

#include "core/base/ThreadName.h"
#include "core/base/ThreadStart.h"

namespace nolt {

// worker_ is the last member declared, so the mutex and the containers exist before the thread
// starts to use them.
CaptureQueue::CaptureQueue(std::string label, const Clock& clock, Priority priority)
    : label_(std::move(label)), clock_(clock), worker_([this, priority] { run(priority); }) {}

CaptureQueue::~CaptureQueue() {
    {
        MutexLock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void CaptureQueue::post(Job job) {
    {
        MutexLock lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

MainLoop::TimerID CaptureQueue::after(double seconds, Precision, Job job) {
    TimerID id = 0;
    {
        MutexLock lock(mutex_);
        // Ids start at 1 and settle ties: timers 3 and 4, both due at 10.0, fire in that order.
        id = ++lastTimer_;
        const double due = clock_.monotonicSeconds() + (seconds > 0 ? seconds : 0);
        timers_.emplace(TimerKey{due, id}, std::move(job));
        dueByTimer_.emplace(id, due);
    }
    wake_.notify_one();
    return id;
}

void CaptureQueue::cancel(TimerID timer) {
    MutexLock lock(mutex_);
    // A timer that fired or was cancelled has no entry here, so a second cancel does nothing.
    auto found = dueByTimer_.find(timer);
    if (found == dueByTimer_.end()) return;
    timers_.erase(TimerKey{found->second, timer});
    dueByTimer_.erase(found);
}

void CaptureQueue::run(Priority priority) {
    ThreadStart::run();
    nameCurrentThread(label_);
    if (priority == Priority::realtime) {
        sched_param parameter{};
        parameter.sched_priority = 5;
        // Refused without the right to real-time scheduling: the worker then runs as any other.
        (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter);
    }
    MutexLock lock(mutex_);
    for (;;) {
        if (!jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        // Tested only once jobs_ is empty: posted jobs still run at shutdown, waiting timers do
        // not.
        if (stopping_) return;
        if (timers_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double wait = timers_.begin()->first.first - clock_.monotonicSeconds();
        if (wait > 0) {
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        auto due = timers_.begin();
        Job job = std::move(due->second);
        dueByTimer_.erase(due->first.second);
        timers_.erase(due);
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace nolt
