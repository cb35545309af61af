// The automatic processing queue on virtual time: meetings processed one at a time in arrival
// order, each at most once, only while allowed, and only once the app is idle (asked again every
// 0.25 s); turned off, the waiting meetings are dropped.
#include <gtest/gtest.h>

#include "app/importcenter/ImportProcessingQueue.h"
#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"

namespace nolt::test {
namespace {

class ImportProcessingQueueTest : public ::testing::Test {
protected:
    ManualLoop loop;
    bool enabled = true;
    bool idle = true;
    std::vector<UUID> processed;
    ImportProcessingQueue queue{loop,
                                {.isEnabled = [this] { return enabled; },
                                 .canStart = [this] { return idle; },
                                 .process = [this](UUID id) -> Task<void> {
                                     co_await sleepFor(1);
                                     processed.push_back(id);
                                 }}};
    UUID a = UUID::random();
    UUID b = UUID::random();
};

TEST_F(ImportProcessingQueueTest, MeetingsAreProcessedOnceEachInArrivalOrder) {
    queue.enqueue(a);
    queue.enqueue(b);
    queue.enqueue(a);
    loop.runUntilIdle();
    EXPECT_EQ(queue.currentID.get(), a);
    queue.enqueue(a);
    loop.advance(5);
    EXPECT_EQ(processed, (std::vector<UUID>{a, b}));
    EXPECT_EQ(queue.currentID.get(), std::nullopt);
    EXPECT_TRUE(queue.pendingIDs.get().empty());
}

TEST_F(ImportProcessingQueueTest, ABusyAppIsWaitedForAndADisallowedQueueDropsItsMeetings) {
    idle = false;
    queue.enqueue(a);
    loop.advance(2);
    EXPECT_TRUE(processed.empty());
    idle = true;
    loop.advance(2);
    EXPECT_EQ(processed, (std::vector<UUID>{a}));

    idle = false;
    queue.enqueue(b);
    enabled = false;
    loop.advance(2);
    EXPECT_TRUE(queue.pendingIDs.get().empty());
    queue.enqueue(a);
    EXPECT_TRUE(queue.pendingIDs.get().empty());
    enabled = true;
    idle = true;
    loop.advance(5);
    EXPECT_EQ(processed, (std::vector<UUID>{a}));
}

}  // namespace
}  // namespace nolt::test
