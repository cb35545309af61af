// A std::condition_variable that waits on a MutexLock, with std::condition_variable's names.
// Waits take no predicate: the caller loops on its condition in its own code, where the
// analysis sees that the lock is held while the guarded state is read.
//
// Threads: any, as std::condition_variable.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/base/MutexLock.h"

namespace nolt {

class ConditionVariable {
public:
    void notify_one() noexcept { condition_.notify_one(); }
    void notify_all() noexcept { condition_.notify_all(); }

    // Lets go of the lock's mutex until woken (or spuriously), then holds it again.
    void wait(MutexLock& lock) {
        std::unique_lock native(lock.mutex_.mutex_, std::adopt_lock);
        condition_.wait(native);
        native.release();
    }
    // As wait(), giving up at `deadline`: std::cv_status::timeout then.
    template <class Clock, class Duration>
    std::cv_status wait_until(MutexLock& lock, const std::chrono::time_point<Clock, Duration>& deadline) {
        std::unique_lock native(lock.mutex_.mutex_, std::adopt_lock);
        std::cv_status status = condition_.wait_until(native, deadline);
        native.release();
        return status;
    }
    // As wait(), giving up after `timeout`.
    template <class Rep, class Period>
    std::cv_status wait_for(MutexLock& lock, const std::chrono::duration<Rep, Period>& timeout) {
        std::unique_lock native(lock.mutex_.mutex_, std::adopt_lock);
        std::cv_status status = condition_.wait_for(native, timeout);
        native.release();
        return status;
    }

private:
    std::condition_variable condition_;
};

}  // namespace nolt
