/*
 * Covers the life of a Task: it is lazy, starts from a posted job, passes values and the stop
 * token between nested tasks, and ends the process if an exception escapes. Coroutines write to a
 * log or return a value through storeResult, and the tests move a ManualLoop step by step to see
 * how far they have got. One test awaits a very long run of children to check stack use.
 */
#include "core/async/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AsyncTesting.h"
#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {
namespace {

using test::storeResult;

// Logs as its first step, so the log shows when the body really ran and not when the task was
// created.
Task<int> answer(int value, std::vector<std::string>& log) {
    log.push_back("answer " + std::to_string(value));
    co_return value;
}

Task<std::unique_ptr<std::string>> moveOnly(std::string text) {
    co_return std::make_unique<std::string>(std::move(text));
}

// Mixes children that finish at once with a real suspension and a move-only result, so the first
// value has to survive in the frame across the sleep.
Task<int> sumOfNested(std::vector<std::string>& log) {
    int first = co_await answer(20, log);
    co_await sleepFor(1.0);
    int second = co_await answer(22, log);
    std::unique_ptr<std::string> text = co_await moveOnly("sum");
    log.push_back(*text);
    co_return first + second;
}

TEST(Task, DoesNothingUntilStartedAndStartsPostedNotInline) {
    ManualLoop loop;
    std::vector<std::string> log;
    { Task<int> unstarted = answer(1, log); }
    EXPECT_TRUE(log.empty());

    TaskScope scope(loop);
    std::optional<int> result;
    scope.spawn(storeResult(answer(7, log), result));
    // spawn() has returned, but the body runs only once the loop is pumped.
    EXPECT_TRUE(log.empty());
    loop.runUntilIdle();
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(scope.empty());
}

TEST(Task, AwaitsNestedTasksAndTheirValuesAcrossSuspensions) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::vector<std::string> log;
    std::optional<int> result;
    scope.spawn(storeResult(sumOfNested(log), result));
    loop.runUntilIdle();
    // The first child has finished and the parent is asleep; the rest waits for the clock to reach
    // 1.0.
    EXPECT_EQ(log, (std::vector<std::string>{"answer 20"}));
    EXPECT_FALSE(result);
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"answer 20", "answer 22", "sum"}));
    EXPECT_EQ(result, 42);
}

Task<bool> childSeesStop() {
    co_await sleepFor(10.0);
    bool stopped = co_await cancelled();
    co_return stopped;
}

TEST(Task, NestedTasksInheritTheStopTokenOfTheTaskThatAwaitsThem) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<bool> result;
    // childSeesStop() is awaited by the task storeResult makes, so the stop has to pass from the
    // spawned task to the one nested in it.
    scope.spawn(storeResult(childSeesStop(), result));
    loop.runUntilIdle();
    scope.stopAll();
    loop.runUntilIdle();
    EXPECT_EQ(result, true);
    // The clock has not moved, so the ten-second sleep was ended by the stop and not by its timer.
    EXPECT_EQ(loop.clock().monotonicSeconds(), 0.0);
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

// The shape of every periodic watch: an endless loop that sleeps, then checks for a stop.
Task<void> watchEverySecond(MainLoop& loop, std::vector<double>& ticks) {
    for (;;) {
        co_await sleepFor(1.0, MainLoop::Precision::precise);
        bool stopped = co_await cancelled();
        // Needed after each sleep: once a stop is requested sleepFor returns at once, so without
        // this exit the loop would spin and add ticks without end.
        if (stopped) co_return;
        ticks.push_back(loop.clock().monotonicSeconds());
    }
}

TEST(Task, APeriodicWatchTicksOnTimeAndEndsOnAStop) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::vector<double> ticks;
    scope.spawn(watchEverySecond(loop, ticks));
    loop.advance(3.5);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0, 3.0}));
    scope.stopAll();
    loop.runUntilIdle();
    EXPECT_TRUE(scope.empty());
    EXPECT_EQ(loop.pendingTimers(), 0u);
    EXPECT_EQ(ticks.size(), 3u);
}

Task<int> immediate(int value) { co_return value; }

Task<long> manyImmediateChildren(int count) {
    long sum = 0;
    for (int i = 0; i < count; ++i) {
        int value = co_await immediate(i);
        sum += value;
    }
    co_return sum;
}

TEST(Task, AwaitingManyChildrenThatFinishAtOnceDoesNotGrowTheStack) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<long> result;
    // Large enough that a stack frame left behind by each finished child would exhaust a usual
    // thread stack.
    constexpr int kCount = 200'000;
    scope.spawn(storeResult(manyImmediateChildren(kCount), result));
    loop.runUntilIdle();
    // The sum is 19,999,900,000, too big for a 32-bit int, so the count is widened before it is
    // multiplied.
    EXPECT_EQ(result, static_cast<long>(kCount) * (kCount - 1) / 2);
}

Task<int> throwsInside() {
    try {
        throw std::runtime_error("caught inside");
    } catch (const std::runtime_error&) {
        co_return 1;
    }
}

Task<void> throwsOut() {
    // This await also makes the function a coroutine. With the throw alone it would be a plain
    // function that throws when called, before any task exists.
    co_await sleepFor(0.0);
    throw std::runtime_error("the disk is on fire");
}

TEST(Task, AnExceptionCaughtInsideATaskIsFine) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<int> result;
    scope.spawn(storeResult(throwsInside(), result));
    loop.runUntilIdle();
    EXPECT_EQ(result, 1);
}

TEST(TaskDeathTest, AnExceptionEscapingATaskIsReportedAndTerminates) {
    // The threadsafe style runs the test program anew for the dying statement instead of
    // continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop and the scope are created inside the statement, so they exist only in the child
    // process that dies. The text is matched against what that process writes to stderr.
    EXPECT_DEATH(
        {
            ManualLoop loop;
            TaskScope scope(loop);
            scope.spawn(throwsOut());
            loop.runUntilIdle();
        },
        "an exception escaped a task: the disk is on fire");
}

}  // namespace
}  // namespace nolt
