/*
 * Exercises the loop whose time and jobs move only when a test says so. runUntilIdle() runs posted
 * jobs and timers already due without moving the clock, advance() steps the clock from one due
 * time to the next up to its target, and runUntil() waits in real time for posts from other
 * threads. The callbacks record order and clock readings, which the tests compare with exact
 * lists.
 */
#include "core/async/ManualLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace nolt {
namespace {

using Precision = MainLoop::Precision;

TEST(ManualLoop, RunsPostedJobsInOrderOnlyWhenAsked) {
    ManualLoop loop;
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        // Posted while the first job runs, so it queues behind job 2, which was already waiting.
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ManualLoop, FiresTimersInDueOrderWithTheClockAtEachDueTime) {
    struct Timer {
        double delay;
        std::string name;
    };
    // Same-time timers fire in the order they were set; zero and negative delays fire at once.
    const std::vector<Timer> timers = {{3.0, "c"}, {1.0, "a1"}, {2.5, "b"}, {1.0, "a2"}, {0.0, "now"}, {-4, "past"}};
    ManualLoop loop;
    std::vector<std::pair<std::string, double>> fired;
    for (const Timer& timer : timers) {
        loop.after(timer.delay, Precision::coarse,
                   [&, name = timer.name] { fired.emplace_back(name, loop.clock().monotonicSeconds()); });
    }
    // Time stands still here. Only the delays 0.0 and -4 are due, and the negative one sees the
    // clock at 0.0, not at -4.
    loop.runUntilIdle();
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{{"now", 0.0}, {"past", 0.0}}));
    loop.advance(2.0);
    // The clock ends at the target even though no timer is due at 2.0; the nearest are at 1.0 and
    // 2.5.
    EXPECT_EQ(loop.clock().monotonicSeconds(), 2.0);
    loop.advance(10.0);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{
                         {"now", 0.0}, {"past", 0.0}, {"a1", 1.0}, {"a2", 1.0}, {"b", 2.5}, {"c", 3.0}}));
    EXPECT_EQ(loop.clock().monotonicSeconds(), 12.0);
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(ManualLoop, TimersSetByATimerFireWithinTheSameAdvanceWhenDue) {
    ManualLoop loop;
    std::vector<double> fired;
    // Each call sets the next timer from the clock at its own due time, giving 1, 2 and 3. The one
    // for 4.0 lies beyond 3.5 and stays pending. The loop stores a copy that refers back to this
    // variable, so tick must outlive the firing.
    std::function<void()> tick = [&] {
        fired.push_back(loop.clock().monotonicSeconds());
        loop.after(1.0, Precision::precise, tick);
    };
    loop.after(1.0, Precision::precise, tick);
    loop.advance(3.5);
    EXPECT_EQ(fired, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(loop.pendingTimers(), 1u);
}

TEST(ManualLoop, CancelledTimersNeverFireAndCancellingTwiceIsHarmless) {
    ManualLoop loop;
    int fired = 0;
    // The weights 1 and 10 make the sum tell which timers fired: 10 is the second alone, 11 would
    // be both.
    MainLoop::TimerID first = loop.after(1.0, Precision::coarse, [&] { fired += 1; });
    loop.after(2.0, Precision::coarse, [&] { fired += 10; });
    EXPECT_NE(first, 0u);
    loop.cancel(first);
    loop.cancel(first);
    loop.cancel(12345);
    loop.advance(5.0);
    EXPECT_EQ(fired, 10);
}

TEST(ManualLoop, AdvancingInDecimalStepsMeetsTheTimer) {
    ManualLoop loop;
    bool fired = false;
    loop.after(1.0, Precision::coarse, [&] { fired = true; });
    // Adding 0.1 ten times in doubles gives 0.9999999999999999, just short of 1.0, so the loop
    // must allow for rounding. Nine steps must still be too few.
    for (int i = 0; i < 9; ++i) loop.advance(0.1);
    EXPECT_FALSE(fired);
    loop.advance(0.1);
    EXPECT_TRUE(fired);
}

TEST(ManualLoop, MovesTheWallClockWithTheMonotonicClock) {
    // Different starting points keep the two clocks apart; both have to move by the same 2.5
    // seconds.
    ManualClock clock(Timestamp(1000.0), 50.0);
    ManualLoop loop(clock);
    loop.advance(2.5);
    EXPECT_EQ(clock.now(), Timestamp(1002.5));
    EXPECT_EQ(clock.monotonicSeconds(), 52.5);
    EXPECT_EQ(&loop.manualClock(), &clock);
}

TEST(ManualLoop, RunUntilWaitsForPostsFromOtherThreads) {
    ManualLoop loop;
    std::atomic<int> count = 0;
    std::thread::id ranOn;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            loop.post([&] {
                ranOn = std::this_thread::get_id();
                count += 1;
            });
        });
    }
    // The posted jobs run inside this call on the test's thread, so ranOn is written and read by
    // one thread although four threads posted.
    EXPECT_TRUE(loop.runUntil([&] { return count == 4; }, 30.0));
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(ManualLoop, RunUntilGivesUpAfterItsRealTimeout) {
    ManualLoop loop;
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.01));
    // The 0.01 is real time; giving up leaves the simulated clock where it was.
    EXPECT_EQ(loop.clock().monotonicSeconds(), 0.0);
}

TEST(ManualLoop, IsCurrentOnlyOnItsOwnThread) {
    ManualLoop loop;
    EXPECT_TRUE(loop.isCurrent());
    // Starts as true so that the expected false can only come from the other thread.
    bool elsewhere = true;
    std::thread([&] { elsewhere = loop.isCurrent(); }).join();
    EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace nolt
