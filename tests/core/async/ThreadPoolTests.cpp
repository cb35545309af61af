#include "core/async/ThreadPool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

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

TEST(ThreadPool, WorkersRunBelowTheThreadThatMadeThePool) {
    const int maker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::atomic<int> worker = maker;
    std::latch done(1);
    {
        ThreadPool pool(1, "app.nolt.Nolt.test");
        pool.submit([&] {
            worker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            done.count_down();
        });
        done.wait();
    }
    EXPECT_GE(worker.load(), 10);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), maker) << "the maker's own priority stays";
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
