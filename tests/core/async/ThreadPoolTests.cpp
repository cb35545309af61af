#include "core/async/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>

namespace nolt {
namespace {

TEST(ThreadPool, RunsJobsSideBySideOnItsThreads) {
    ThreadPool pool(3, "app.nolt.Nolt.test");
    EXPECT_EQ(pool.threadCount(), 3u);
    // Each job waits for all three to have started: only three threads side by side get through.
    std::latch together(3);
    std::latch finished(3);
    for (int i = 0; i < 3; ++i) {
        pool.submit([&] {
            together.arrive_and_wait();
            finished.count_down();
        });
    }
    finished.wait();
}

TEST(ThreadPool, DestructionRunsEveryJobAlreadySubmittedAndTheirFollowUps) {
    std::atomic<int> ran = 0;
    std::latch hold(1);  // outlives the pool, whose destruction still runs the job that waits on it
    {
        ThreadPool pool(0, "app.nolt.Nolt.test");
        EXPECT_EQ(pool.threadCount(), 1u);
        pool.submit([&] { hold.wait(); });
        for (int i = 0; i < 50; ++i) {
            pool.submit([&] {
                ran += 1;
                pool.submit([&] { ran += 1; });
            });
        }
        hold.count_down();
    }
    EXPECT_EQ(ran, 100);
}

}  // namespace
}  // namespace nolt
