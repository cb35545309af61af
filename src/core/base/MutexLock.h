// Holds a Mutex for its scope, as std::unique_lock does, in a form clang's thread-safety
// analysis follows: it may be let go and taken again within the scope (unlock(), lock()), and
// a ConditionVariable waits on it.
//
// Threads: the thread that made it.
#pragma once

#include "core/base/Mutex.h"

namespace nolt {

class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~MutexLock() RELEASE() {
        if (held_) mutex_.unlock();
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void unlock() RELEASE() {
        held_ = false;
        mutex_.unlock();
    }
    void lock() ACQUIRE() {
        mutex_.lock();
        held_ = true;
    }

private:
    friend class ConditionVariable;

    Mutex& mutex_;
    bool held_ = true;
};

}  // namespace nolt
