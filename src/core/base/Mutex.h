// A std::mutex that clang's thread-safety analysis knows as a capability, so members can be
// declared GUARDED_BY it (core/base/ThreadSafety.h). Take it with MutexLock; wait on it with
// ConditionVariable.
//
// Threads: any, as std::mutex.
#pragma once

#include <mutex>

#include "core/base/ThreadSafety.h"

namespace nolt {

class CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

private:
    friend class ConditionVariable;

    std::mutex mutex_;
};

}  // namespace nolt
