// A serial queue: one worker thread runs submitted tasks one at a time, first in first out.
// async() returns at once; sync() waits for its task and hands back its value. Any thread may
// submit. Destroying the queue runs every task already queued (and any they queue in turn),
// then joins the worker; nothing may be submitted from another thread once destruction begins.
//
// sync() called from the queue's own thread (from inside one of its tasks) runs the task at
// once, inline, instead of waiting for a worker that is busy running the caller: it never
// deadlocks, but that task runs ahead of whatever is still queued.
//
// The label names the queue in logs; the worker thread is named after it too (the part after
// "app.nolt.Nolt.", cut to the 15 bytes a Linux thread name holds).
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "core/base/ConditionVariable.h"

namespace nolt {

class SerialQueue {
public:
    using Task = std::move_only_function<void()>;

    // `utility` lowers the worker's scheduling priority (nice 10) for background file work.
    enum class Priority { normal, utility };

    explicit SerialQueue(std::string label, Priority priority = Priority::normal);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    // Queues `task` behind every task submitted before it. A task must not throw.
    void async(Task task);

    // Runs `task` on the queue after everything submitted before it and returns its result; an
    // exception it throws is thrown here. From the queue's own thread, runs it inline.
    template <class F>
    std::invoke_result_t<F&> sync(F&& task) {
        using Result = std::invoke_result_t<F&>;
        if (isCurrent()) return std::invoke(task);
        std::packaged_task<Result()> job(std::forward<F>(task));
        std::future<Result> result = job.get_future();
        async([&job] { job(); });
        return result.get();
    }

    // True when called from this queue's worker thread.
    bool isCurrent() const { return std::this_thread::get_id() == worker_.get_id(); }

private:
    void run(Priority priority);

    std::string label_;
    Mutex mutex_;
    ConditionVariable wake_;
    std::deque<Task> tasks_ GUARDED_BY(mutex_);
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::thread worker_;
};

}  // namespace nolt
