/*
 * Checks where an object wrapped by ownedByLoop is destroyed when its last shared_ptr goes.
 * Released on the loop's thread it ends at once; released on another thread it lives on until the
 * loop next runs.
 */
#include "core/async/LoopOwned.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "core/async/ManualLoop.h"

namespace nolt {
namespace {

// Notes the thread its destructor ran on.
struct Noted {
    // The reference is bound to a local of the test that is declared before the handle, so it is
    // still there when the destructor writes to it.
    explicit Noted(std::optional<std::thread::id>& endedOn) : endedOn(endedOn) {}
    ~Noted() { endedOn = std::this_thread::get_id(); }
    std::optional<std::thread::id>& endedOn;
};

TEST(LoopOwnedTest, TheLastReferenceOnTheLoopsThreadEndsItThere) {
    ManualLoop loop;
    std::optional<std::thread::id> endedOn;
    std::shared_ptr<Noted> handle = ownedByLoop(loop, std::make_shared<Noted>(endedOn));
    std::shared_ptr<Noted> copy = handle;
    handle.reset();
    EXPECT_FALSE(endedOn);
    copy.reset();
    EXPECT_EQ(endedOn, std::this_thread::get_id());
}

TEST(LoopOwnedTest, TheLastReferenceOnAnotherThreadIsEndedOnTheLoop) {
    ManualLoop loop;
    std::optional<std::thread::id> endedOn;
    std::shared_ptr<Noted> handle = ownedByLoop(loop, std::make_shared<Noted>(endedOn));
    // The move leaves the test's handle empty, so the worker holds the last reference.
    std::thread worker([last = std::move(handle)]() mutable { last.reset(); });
    worker.join();
    EXPECT_FALSE(endedOn);
    loop.runUntilIdle();
    EXPECT_EQ(endedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace nolt
