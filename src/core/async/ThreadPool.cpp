/*
 * Workers share one queue: each sleeps until a job or the stop flag appears, takes the front job
 * and runs it. On stopping, a worker leaves only once it finds the queue empty.
 */
#include "core/async/ThreadPool.h"

#include <algorithm>

#include "core/base/ThreadName.h"
#include "core/base/ThreadPriority.h"
#include "core/base/ThreadStart.h"

namespace nolt {

ThreadPool::ThreadPool(unsigned threads, std::string label) : label_(std::move(label)) {
    workers_.reserve(std::max(threads, 1u));
    // A worker may run before this constructor returns; workers_ is declared last, so the members
    // run() uses already exist.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) workers_.emplace_back([this] { run(); });
}

ThreadPool::~ThreadPool() {
    {
        MutexLock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::submit(Job job) {
    {
        MutexLock lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::run() {
    ThreadStart::run();
    nameCurrentThread(label_);
    lowerCurrentThreadToBackground();
    MutexLock lock(mutex_);
    while (true) {
        while (!stopping_ && jobs_.empty()) wake_.wait(lock);
        if (jobs_.empty()) return;  // stopping, and everything queued has run
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while the job runs, so other workers can take jobs and the job itself can call
        // submit().
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace nolt
