/*
 * Runs small coroutines that use sleepFor, cancelled, stopToken and runOn in a TaskScope on a
 * ManualLoop, so simulated time moves only when a test advances it. Each coroutine's outcome
 * leaves through storeResult or markDone, which fill a local that the test reads after pumping the
 * loop. The sleeping and stopping tests stay on one thread and pump with advance() and
 * runUntilIdle(). The runOn tests wait with runUntil() and a time limit, because there the wakeup
 * is posted by a pool or queue thread at a moment the test can't predict.
 */
#include "core/async/Awaitables.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <latch>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/AsyncTesting.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {
namespace {

using test::markDone;
using test::storeResult;

// Returns the loop's clock as read after the wakeup, so a test learns when the task resumed and
// not only that it did.
Task<double> sleepAndTell(MainLoop& loop, double seconds) {
    co_await sleepFor(seconds, MainLoop::Precision::precise);
    co_return loop.clock().monotonicSeconds();
}

TEST(SleepFor, ResumesWhenItsTimeHasComeAndNotBefore) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<double> wokeAt;
    scope.spawn(storeResult(sleepAndTell(loop, 2.0), wokeAt));
    loop.runUntilIdle();
    loop.advance(1.999);
    EXPECT_FALSE(wokeAt);
    // This moves the clock from 1.999 to 2.499, past the due time, yet the task reads 2.0: the
    // loop sets its clock to a timer's own due time before firing it.
    loop.advance(0.5);
    EXPECT_EQ(wokeAt, 2.0);
}

TEST(SleepFor, WakesEarlyOnAStopAndDropsItsTimer) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<double> wokeAt;
    scope.spawn(storeResult(sleepAndTell(loop, 3600.0), wokeAt));
    // Advancing also runs the posted start of the task, so its timer is set before the stop
    // arrives.
    loop.advance(1.0);
    scope.stopAll();
    EXPECT_FALSE(wokeAt);  // the wake is posted, never run inside stopAll()
    loop.runUntilIdle();
    EXPECT_EQ(wokeAt, 1.0);
    // The stop has to cancel the hour-long timer too; left behind, it would fire for a frame that
    // has already finished.
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

Task<int> sleepsAfterStop(MainLoop& loop) {
    co_await sleepFor(1.0);
    co_await sleepFor(100.0);
    co_await sleepFor(100.0);
    co_return static_cast<int>(loop.clock().monotonicSeconds());
}

TEST(SleepFor, ReturnsAtOnceOnceAStopWasRequested) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<int> result;
    scope.spawn(storeResult(sleepsAfterStop(loop), result));
    loop.runUntilIdle();
    scope.stopAll();
    loop.runUntilIdle();
    // The clock never moves in this test. A sleep that still set a timer after the stop would
    // leave the task suspended and the result empty, so 0 means that all three sleeps ended
    // without time passing.
    EXPECT_EQ(result, 0);
}

Task<std::vector<bool>> readStops(std::optional<bool>& hooked) {
    std::vector<bool> seen;
    bool before = co_await cancelled();
    seen.push_back(before);
    std::stop_token token = co_await stopToken();
    // The callback stays registered while the frame is suspended in the sleep below, because the
    // hook is a local of that frame.
    std::stop_callback hook(token, [&hooked] { hooked = true; });
    co_await sleepFor(10.0);
    bool after = co_await cancelled();
    seen.push_back(after);
    co_return seen;
}

TEST(Cancelled, ReadsTheTasksStopAndTheTokenHooksCallbacks) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<std::vector<bool>> seen;
    std::optional<bool> hooked;
    scope.spawn(storeResult(readStops(hooked), seen));
    loop.runUntilIdle();
    EXPECT_FALSE(hooked);
    scope.stopAll();
    // Checked before the loop is pumped: a stop_callback runs inside the stop request itself,
    // whereas the task's own resumption is posted and comes later.
    EXPECT_EQ(hooked, true);
    loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

std::string threadName() {
    // Sixteen bytes hold the longest thread name Linux allows, terminator included. The zero fill
    // gives an empty name if the call fails without writing.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Joins what the job saw on its worker with what the coroutine saw after resuming, so that one
// result shows both changes of thread.
struct Ran {
    std::thread::id workerThread;
    std::string workerName;
    std::thread::id resumedOn;
    int value = 0;
};

Task<Ran> squareOnPool(ThreadPool& pool, int value) {
    Ran ran;
    // The thread id and name are read inside the job and so describe the worker. The same get_id()
    // call after the co_await describes the thread the coroutine resumed on.
    auto job = [value] { return std::tuple(std::this_thread::get_id(), threadName(), value * value); };
    auto [worker, name, square] = co_await runOn(pool, job);
    ran.workerThread = worker;
    ran.workerName = name;
    ran.value = square;
    ran.resumedOn = std::this_thread::get_id();
    co_return ran;
}

TEST(RunOn, RunsOnRealPoolThreadsAndResumesOnTheLoop) {
    ManualLoop loop;
    ThreadPool pool(3, "app.nolt.Nolt.squares");
    TaskScope scope(loop);
    constexpr int kTasks = 64;
    // Sized once and never grown, so the element references handed to storeResult stay valid while
    // tasks are still running.
    std::vector<std::optional<Ran>> results(kTasks);
    for (int i = 0; i < kTasks; ++i) scope.spawn(storeResult(squareOnPool(pool, i), results[i]));
    // An empty scope means that each of the 64 tasks has finished, so the results can then be read
    // without further waiting.
    ASSERT_TRUE(loop.runUntil([&] { return scope.empty(); }, 60.0));
    std::set<std::thread::id> workers;
    for (int i = 0; i < kTasks; ++i) {
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->value, i * i);
        EXPECT_EQ(results[i]->resumedOn, std::this_thread::get_id());
        EXPECT_NE(results[i]->workerThread, std::this_thread::get_id());
        // Workers are named after the last dotted part of the pool's label:
        // "app.nolt.Nolt.squares" gives "squares".
        EXPECT_EQ(results[i]->workerName, "squares");
        workers.insert(results[i]->workerThread);
    }
    // Only an upper bound can be checked, since scheduling may leave one of the three workers
    // without a job.
    EXPECT_LE(workers.size(), 3u);
}

// Sends three jobs that return nothing and then one that returns a string. Each is awaited before
// the next is sent, so no two jobs touch the order vector at once.
Task<std::string> serialWork(SerialQueue& queue, std::vector<int>& order) {
    for (int i = 0; i < 3; ++i) {
        auto job = [&order, i] { order.push_back(i); };
        co_await runOn(queue, job);
    }
    std::string label = co_await runOn(
        queue, [&queue] { return queue.isCurrent() ? std::string("on queue") : std::string("elsewhere"); });
    co_return label;
}

TEST(RunOn, RunsOnASerialQueueAndHandsBackVoidAndValues) {
    ManualLoop loop;
    SerialQueue queue("app.nolt.Nolt.test");
    TaskScope scope(loop);
    std::vector<int> order;
    std::optional<std::string> result;
    scope.spawn(storeResult(serialWork(queue, order), result));
    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, 60.0));
    EXPECT_EQ(*result, "on queue");
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

Task<std::string> failingWork(ThreadPool& pool) {
    try {
        // The explicit int return type is needed because a lambda that only throws would be
        // deduced as void. The exception starts on the worker and is thrown again at this
        // co_await, which is why an ordinary catch around it works.
        co_await runOn(pool, []() -> int { throw std::runtime_error("decoder failed"); });
    } catch (const std::runtime_error& error) {
        co_return std::string(error.what());
    }
    co_return std::string("no error");
}

TEST(RunOn, ThrowsTheJobsExceptionInTheTask) {
    ManualLoop loop;
    ThreadPool pool(1, "app.nolt.Nolt.test");
    TaskScope scope(loop);
    std::optional<std::string> result;
    scope.spawn(storeResult(failingWork(pool), result));
    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, 60.0));
    EXPECT_EQ(*result, "decoder failed");
}

// The job can return only after the stop has reached its token, so a finished task already proves
// that the token was connected.
Task<void> stoppableWork(ThreadPool& pool, std::latch& started, bool& sawStop) {
    sawStop = co_await runOn(pool, [&started](std::stop_token stop) {
        started.count_down();
        while (!stop.stop_requested()) std::this_thread::yield();
        return true;
    });
}

TEST(RunOn, HandsTheJobTheTasksStopToken) {
    ManualLoop loop;
    ThreadPool pool(1, "app.nolt.Nolt.test");
    TaskScope scope(loop);
    std::latch started(1);
    bool sawStop = false;
    bool done = false;
    scope.spawn(markDone(stoppableWork(pool, started, sawStop), done));
    // Starts the task, which hands its job to the pool. Without this pump the wait below would
    // block forever, as nothing else runs the loop.
    loop.runUntilIdle();
    // Holds back the stop until the job is running, so the token has to change under a job already
    // in progress.
    started.wait();
    scope.stopAll();
    ASSERT_TRUE(loop.runUntil([&] { return done; }, 60.0));
    EXPECT_TRUE(sawStop);
}

// Forwards to a ManualLoop, counting what is posted to it from any thread.
class CountingLoop final : public MainLoop {
public:
    explicit CountingLoop(ManualLoop& loop) : loop_(loop) {}
    void post(Job job) override {
        // Counted before forwarding, so by the time the forwarded job can run the count already
        // includes it.
        ++posts;
        loop_.post(std::move(job));
    }
    TimerID after(double seconds, Precision precision, Job job) override {
        return loop_.after(seconds, precision, std::move(job));
    }
    void cancel(TimerID timer) override { loop_.cancel(timer); }
    bool isCurrent() const override { return loop_.isCurrent(); }
    const Clock& clock() const override { return loop_.clock(); }

    // Atomic because pool threads post here while other threads read the count.
    std::atomic<int> posts = 0;

private:
    ManualLoop& loop_;
};

// Held by a job: tells, as it is destroyed, how many wakeups the loop had been posted by then.
struct Holding {
    CountingLoop* loop;
    std::atomic<int>* postsAtRelease;
    Holding(CountingLoop& l, std::atomic<int>& seen) : loop(&l), postsAtRelease(&seen) {}
    // The moved-from object gives up its pointer, so of a chain of moves only the final holder
    // reports its destruction.
    Holding(Holding&& other) noexcept
        : loop(other.loop), postsAtRelease(std::exchange(other.postsAtRelease, nullptr)) {}
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    Holding& operator=(Holding&&) = delete;
    ~Holding() {
        if (postsAtRelease) *postsAtRelease = loop->posts.load();
    }
};

// The job notes how many posts the loop had had while it ran; its wakeup is the next one.
Task<void> holdOnPool(ThreadPool& pool, CountingLoop& loop, std::atomic<int>& postsAtRelease,
                      std::atomic<int>& postsWhileRunning, bool throws) {
    // Named, not a temporary in the co_await: g++ 12 destroys such a temporary's captures twice.
    auto job = [holding = Holding(loop, postsAtRelease), &postsWhileRunning, throws] {
        postsWhileRunning = holding.loop->posts.load();
        if (throws) throw std::runtime_error("failed");
    };
    try {
        // Moving the job out leaves the frame's own copy with a null postsAtRelease, so the later
        // end of this frame can't overwrite the reading.
        co_await runOn(pool, std::move(job));
    } catch (const std::runtime_error&) {
    }
}

TEST(RunOn, LetsGoOfWhatTheJobHoldsBeforeTheTaskResumes) {
    // Both ways out of a job are covered, because a result and an exception may take different
    // paths to the wakeup.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the job throws" : "the job returns");
        ManualLoop manual;
        CountingLoop loop(manual);
        ThreadPool pool(1, "app.nolt.Nolt.test");
        TaskScope scope(loop);
        // Both counters start at -1, a value no post count can have, so an unwritten counter is
        // told apart from a count of zero.
        std::atomic<int> postsWhileRunning = -1;
        std::atomic<int> postsAtRelease = -1;
        bool done = false;
        scope.spawn(markDone(holdOnPool(pool, loop, postsAtRelease, postsWhileRunning, throws), done));
        ASSERT_TRUE(manual.runUntil([&] { return done; }, 60.0));
        EXPECT_GE(postsWhileRunning.load(), 0);
        // The wakeup is itself a post. If the job saw n posts while running, captures released
        // before the wakeup read n, and captures released after it would read n + 1.
        EXPECT_EQ(postsAtRelease.load(), postsWhileRunning.load());
    }
}

}  // namespace
}  // namespace nolt
