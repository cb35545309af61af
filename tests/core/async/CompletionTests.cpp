/*
 * Checks that a Completion delivers one value, or a bare signal, to a task that awaits it, whether
 * it is completed beforehand, on the loop or from another thread. Copies share one state: the
 * waiting task and the completing thread each hold their own copy. Resumption goes through the
 * loop, so a test pumps it before reading what arrived.
 */
#include "core/async/Completion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/AsyncTesting.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {
namespace {

using test::markDone;
using test::storeResult;

struct Arrival {
    std::string value;
    std::thread::id resumedOn;
};

Task<Arrival> awaitValue(Completion<std::string> completion) {
    std::string value = co_await completion;
    co_return Arrival{value, std::this_thread::get_id()};
}

// A task waiting for a string from a Completion.
class CompletionTest : public testing::Test {
protected:
    // Pumping is part of the setup: spawn() only posts the task's start, so without it the task
    // would not be waiting yet when the test completes the value.
    void startWaiting() {
        scope.spawn(storeResult(awaitValue(completion), arrival));
        loop.runUntilIdle();
    }

    // Declared before the scope that is built on it, and therefore destroyed after it.
    ManualLoop loop;
    TaskScope scope{loop};
    Completion<std::string> completion;
    std::optional<Arrival> arrival;
};

TEST_F(CompletionTest, AValueFromAnotherThreadResumesTheTaskOnItsLoop) {
    startWaiting();
    std::thread producer([completion = completion] { completion.complete(std::string("reply")); });
    ASSERT_TRUE(loop.runUntil([&] { return arrival.has_value(); }, 60.0));
    producer.join();
    EXPECT_EQ(arrival->value, "reply");
    EXPECT_EQ(arrival->resumedOn, std::this_thread::get_id());
}

TEST_F(CompletionTest, TheFirstValueWinsAndAnEarlyValueIsThereAtOnce) {
    EXPECT_FALSE(completion.completed());
    EXPECT_TRUE(completion.complete(std::string("first")));
    EXPECT_FALSE(completion.complete(std::string("second")));
    EXPECT_TRUE(completion.completed());
    startWaiting();
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->value, "first");
}

TEST_F(CompletionTest, CompletingOnTheLoopResumesTheTaskLaterNotInline) {
    startWaiting();
    completion.complete(std::string("now"));
    // Still empty after complete() has returned, because the loop has not run the posted resume.
    EXPECT_FALSE(arrival);
    loop.runUntilIdle();
    EXPECT_EQ(arrival->value, "now");
}

Task<void> awaitVoid(Completion<> completion) { co_await completion; }

Task<std::unique_ptr<int>> awaitMoveOnly(Completion<std::unique_ptr<int>> completion) {
    // A unique_ptr can't be copied, so this compiles only if awaiting gives the value up by move.
    std::unique_ptr<int> value = co_await completion;
    co_return value;
}

TEST(Completion, CarriesNothingOrMoveOnlyValues) {
    ManualLoop loop;
    TaskScope scope(loop);
    Completion<> signal;
    Completion<std::unique_ptr<int>> boxed;
    bool signalled = false;
    std::optional<std::unique_ptr<int>> unboxed;
    scope.spawn(markDone(awaitVoid(signal), signalled));
    scope.spawn(storeResult(awaitMoveOnly(boxed), unboxed));
    loop.runUntilIdle();
    std::thread([signal, boxed] {
        signal.complete();
        boxed.complete(std::make_unique<int>(5));
    }).join();
    // The thread was joined, so both resumes are already posted and one pump is enough.
    loop.runUntilIdle();
    EXPECT_TRUE(signalled);
    // The outer optional tells that the task finished, the inner pointer that it received a value.
    ASSERT_TRUE(unboxed && *unboxed);
    EXPECT_EQ(**unboxed, 5);
}

}  // namespace
}  // namespace nolt
