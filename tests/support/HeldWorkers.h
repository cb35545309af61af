// Keeps every worker of a pool busy until released (or destroyed), so that what a test queues
// behind them waits while it looks at the state before that work ends: a load seen loading, a
// job seen pending, whatever the machine's load.
//
// Header-only; made and released on the test's thread.
#pragma once

#include <condition_variable>
#include <mutex>

#include "core/async/ThreadPool.h"

namespace nolt::test {

class HeldWorkers {
public:
    explicit HeldWorkers(ThreadPool& pool) {
        for (std::size_t i = 0; i < pool.threadCount(); ++i) {
            pool.submit([this] {
                std::unique_lock lock(mutex_);
                ++holding_;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
                --holding_;
                changed_.notify_all();
            });
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return holding_ == pool.threadCount(); });
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    // Lets the workers go on; returns once none is held, so the jobs' state may go.
    void release() {
        std::unique_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return holding_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t holding_ = 0;
    bool released_ = false;
};

}  // namespace nolt::test
