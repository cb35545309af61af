// A fixed set of worker threads for background work that may run side by side (hashing,
// decoding, transcription). Jobs start in the order submitted, on whichever worker is free.
// Tasks reach it through runOn(pool, fn), which resumes them on their loop with fn's result.
// The workers run at background priority (ThreadPriority.h): a busy pool never holds the main
// thread off a core.
//
// Threads: submit() from any thread, including a worker. Destroying the pool runs every job
// already submitted (and any they submit in turn), then joins the workers; nothing may be
// submitted from another thread once destruction begins. The label names the threads
// ("app.nolt.Nolt.transcribe" -> "transcribe").
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/base/ConditionVariable.h"

namespace nolt {

class ThreadPool {
public:
    using Job = std::move_only_function<void()>;

    // At least one thread, whatever `threads` says.
    ThreadPool(unsigned threads, std::string label);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    const std::string& label() const { return label_; }
    std::size_t threadCount() const { return workers_.size(); }

    // Queues `job`; it must not throw.
    void submit(Job job);

private:
    void run();

    std::string label_;
    Mutex mutex_;
    ConditionVariable wake_;
    std::deque<Job> jobs_ GUARDED_BY(mutex_);
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::vector<std::thread> workers_;
};

}  // namespace nolt
