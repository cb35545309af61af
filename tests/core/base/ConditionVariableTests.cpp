#include "core/base/ConditionVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace nolt {
namespace {

// Whether another thread could take `mutex` now (the holder itself may not try: that is undefined).
bool freeElsewhere(Mutex& mutex) {
    bool taken = false;
    std::thread([&] {
        if (mutex.try_lock()) {
            taken = true;
            mutex.unlock();
        }
    }).join();
    return taken;
}

struct Mailbox {
    Mutex mutex;
    ConditionVariable posted;
    int letters GUARDED_BY(mutex) = 0;
};

TEST(ConditionVariable, WaitReturnsHoldingTheLockOnceAnotherThreadPosts) {
    Mailbox box;
    std::thread postman([&] {
        MutexLock lock(box.mutex);
        box.letters = 1;
        box.posted.notify_one();
    });
    MutexLock lock(box.mutex);
    while (box.letters == 0) box.posted.wait(lock);
    EXPECT_EQ(box.letters, 1);
    EXPECT_FALSE(freeElsewhere(box.mutex));
    lock.unlock();
    postman.join();
}

TEST(ConditionVariable, TimedWaitsGiveUpWithTheLockHeldAgain) {
    Mailbox box;
    MutexLock lock(box.mutex);
    EXPECT_EQ(box.posted.wait_for(lock, std::chrono::milliseconds(5)), std::cv_status::timeout);
    EXPECT_EQ(box.posted.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
              std::cv_status::timeout);
    EXPECT_FALSE(freeElsewhere(box.mutex));
}

TEST(MutexLock, LetsGoAndTakesAgainWithinItsScope) {
    Mutex mutex;
    {
        MutexLock lock(mutex);
        lock.unlock();
        EXPECT_TRUE(freeElsewhere(mutex));
        lock.lock();
        EXPECT_FALSE(freeElsewhere(mutex));
        // Let go before the scope ends: the end does not let go a second time.
        lock.unlock();
    }
    EXPECT_TRUE(freeElsewhere(mutex));
    {
        MutexLock held(mutex);
        EXPECT_FALSE(freeElsewhere(mutex));
    }
    EXPECT_TRUE(freeElsewhere(mutex));
}

}  // namespace
}  // namespace nolt
