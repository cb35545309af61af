/*
 * Checks how a TaskScope starts, stops, frees and abandons the tasks spawned in it. FrameProbe
 * locals write to a log when their frame is destroyed, so comparing the log shows both whether a
 * task resumed and in which order nested frames ended. Several tests close the scope in an inner
 * block and then let a timer, a pool result or a completion arrive late, which must not resume
 * anything.
 */
#include "core/async/TaskScope.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AsyncTesting.h"
#include "core/async/Awaitables.h"
#include "core/async/Completion.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"

namespace nolt {
namespace {

// Lives in a frame and says when the frame's locals are destroyed.
struct FrameProbe {
    // The log must outlive the frame, because the destructor writes to it. Where a scope dies with
    // suspended tasks, the log is declared outside the scope's block.
    std::vector<std::string>& log;
    std::string name;
    ~FrameProbe() { log.push_back(name + " destroyed"); }
};

Task<void> innerWait(std::vector<std::string>& log) {
    FrameProbe probe{log, "inner"};
    log.push_back("inner waits");
    co_await sleepFor(5.0);
    log.push_back("inner resumed");
}

Task<void> outerWait(std::vector<std::string>& log) {
    FrameProbe probe{log, "outer"};
    co_await innerWait(log);
    log.push_back("outer resumed");
}

TEST(TaskScope, DestroyingTheScopeDestroysSuspendedFramesWithoutResumingThem) {
    ManualLoop loop;
    std::vector<std::string> log;
    {
        TaskScope scope(loop);
        scope.spawn(outerWait(log));
        loop.runUntilIdle();
        // Counts spawned tasks only: the nested innerWait is suspended as well but belongs to
        // outerWait's frame.
        EXPECT_EQ(scope.size(), 1u);
        EXPECT_EQ(loop.pendingTimers(), 1u);
    }
    // The inner task is a temporary of the co_await in the outer frame, so it is destroyed before
    // the outer frame's probe. Neither "resumed" line may appear.
    EXPECT_EQ(log, (std::vector<std::string>{"inner waits", "inner destroyed", "outer destroyed"}));
    EXPECT_EQ(loop.pendingTimers(), 0u);
    loop.advance(10.0);
    EXPECT_EQ(log.size(), 3u);
}

TEST(TaskScope, DestroyingTheScopeBeforeATaskStartedNeverStartsIt) {
    ManualLoop loop;
    std::vector<std::string> log;
    {
        TaskScope scope(loop);
        scope.spawn(outerWait(log));
    }
    // The start was posted before the scope went away, so the loop may still hold it. Running it
    // must not enter the body, whose first step would log.
    loop.runUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST(TaskScope, FreesAFinishedTasksFrameAtOnce) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::vector<std::string> log;
    scope.spawn(outerWait(log));
    loop.runUntilIdle();
    loop.advance(5.0);
    // The inner frame's locals end before the outer task continues, and the outer frame is gone
    // while the scope still lives.
    EXPECT_EQ(log, (std::vector<std::string>{"inner waits", "inner resumed", "inner destroyed", "outer resumed",
                                             "outer destroyed"}));
    EXPECT_TRUE(scope.empty());
}

TEST(TaskScope, KeepsASpawnedLambdasCapturesAliveWhileItsTaskRuns) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::vector<std::string> log;
    auto owned = std::make_shared<std::string>("captured");
    // A coroutine lambda reads its captures through the closure object, not from its own frame.
    // The scope therefore has to keep the closure until the task ends, or the read after the sleep
    // would use a dead object.
    scope.spawn([owned, &log]() -> Task<void> {
        co_await sleepFor(1.0);
        log.push_back(*owned);
    });
    // Drops the test's reference, leaving the string owned by the spawned closure alone.
    owned.reset();
    loop.runUntilIdle();
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"captured"}));
    EXPECT_TRUE(scope.empty());
}

// The name is taken by value so that it lives in the frame; a reference to the caller's temporary
// would dangle after the sleep.
Task<void> waitThenReport(std::string name, std::vector<std::string>& log) {
    co_await sleepFor(5.0);
    bool stopped = co_await cancelled();
    log.push_back(name + (stopped ? " stopped" : " ran out"));
}

TEST(TaskScope, StopAllReachesTheTasksRunningNowNotLaterOnes) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::vector<std::string> log;
    scope.spawn(waitThenReport("first", log));
    loop.runUntilIdle();
    scope.stopAll();
    // Spawned after the stop, so it has to get a token that is not stopped and sleep its full five
    // seconds.
    scope.spawn(waitThenReport("second", log));
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first stopped"}));
    loop.advance(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first stopped", "second ran out"}));
}

Task<void> awaitPool(ThreadPool& pool, std::latch& release, std::vector<std::string>& log) {
    FrameProbe probe{log, "waiter"};
    int value = co_await runOn(pool, [&release] {
        release.wait();
        return 1;
    });
    log.push_back("resumed with " + std::to_string(value));
}

TEST(TaskScope, AResultArrivingAfterTheScopeWentAwayIsDropped) {
    ManualLoop loop;
    std::vector<std::string> log;
    std::latch release(1);
    ThreadPool pool(1, "app.nolt.Nolt.test");
    {
        TaskScope scope(loop);
        scope.spawn(awaitPool(pool, release, log));
        loop.runUntilIdle();
    }
    // The job can return only now, when the frame waiting for its result is already destroyed.
    release.count_down();
    std::latch drained(1);
    // With a single worker, this job gets its turn only after the first has finished. Waiting for
    // it ensures that a late wakeup would already be posted when the loop is pumped.
    pool.submit([&] { drained.count_down(); });
    drained.wait();
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"waiter destroyed"}));
}

Task<void> awaitCompletion(Completion<int> completion, std::vector<std::string>& log) {
    FrameProbe probe{log, "waiter"};
    int value = co_await completion;
    log.push_back("got " + std::to_string(value));
}

TEST(TaskScope, ACompletionArrivingAfterTheScopeWentAwayIsDropped) {
    ManualLoop loop;
    std::vector<std::string> log;
    Completion<int> completion;
    {
        TaskScope scope(loop);
        scope.spawn(awaitCompletion(completion, log));
        loop.runUntilIdle();
    }
    // The value is still accepted although its waiter is gone; it just has nobody to resume.
    EXPECT_TRUE(completion.complete(3));
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"waiter destroyed"}));
}

}  // namespace
}  // namespace nolt
