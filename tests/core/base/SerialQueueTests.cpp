/*
 * Runs tasks on SerialQueue and checks their order, the values and exceptions that sync hands
 * back, the draining on destruction and the worker thread's name and niceness. Tasks write plain
 * locals by reference, so the tests read those locals after a sync or after the queue is gone.
 */
#include "core/base/SerialQueue.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <vector>

#include "core/base/BundleIdentifier.h"

namespace nolt {
namespace {

std::string currentThreadName() {
    // Linux limits a thread name to 16 bytes with its closing zero.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(SerialQueue, RunsTasksOneAtATimeInSubmissionOrder) {
    SerialQueue queue(BundleIdentifier::followedBy(".test"));
    std::vector<int> order;
    std::atomic<int> running = 0;
    bool overlapped = false;
    for (int i = 0; i < 100; ++i) {
        queue.async([&, i] {
            // fetch_add returns the count before the addition, so anything but 0 means that
            // another task was still inside.
            overlapped |= running.fetch_add(1) != 0;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    // This empty task waits behind the 100 others, so order and overlapped can then be read
    // without a lock.
    queue.sync([] {});
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, SyncWaitsForEarlierTasksAndReturnsItsValue) {
    SerialQueue queue("app.nolt.Nolt.test");
    std::latch release(1);
    int written = 0;
    queue.async([&] {
        release.wait();
        written = 7;
    });
    release.count_down();
    // The value is 7 * 6 = 42 only if the sync waited for the async task; run too early it could
    // read 0.
    EXPECT_EQ(queue.sync([&] { return written * 6; }), 42);
    EXPECT_EQ(queue.sync([] { return std::string("done"); }), "done");
}

TEST(SerialQueue, SyncPassesOnTheTasksException) {
    SerialQueue queue("app.nolt.Nolt.test");
    EXPECT_THROW(queue.sync([]() -> int { throw std::runtime_error("task failed"); }), std::runtime_error);
    EXPECT_EQ(queue.sync([] { return 1; }), 1);
}

TEST(SerialQueue, SyncFromTheQueuesOwnThreadRunsInlineInsteadOfDeadlocking) {
    SerialQueue queue("app.nolt.Nolt.test");
    int value = queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        // Waiting for a turn behind the task that is now running would never end, so the inner
        // call runs in place: 5 + 1 = 6.
        return queue.sync([] { return 5; }) + 1;
    });
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, DestructionRunsEveryQueuedTaskFirst) {
    std::vector<int> ran;
    std::latch release(1);
    {
        // The queue lives in an inner scope, while ran and release stand outside it and so outlive
        // its tasks.
        SerialQueue queue("app.nolt.Nolt.test");
        queue.async([&] { release.wait(); });
        for (int i = 0; i < 10; ++i) {
            queue.async([&, i] {
                ran.push_back(i);
                // Tasks queued while draining run too.
                if (i == 9) queue.async([&] { ran.push_back(10); });
            });
        }
        release.count_down();
    }
    ASSERT_EQ(ran.size(), 11u);
    EXPECT_EQ(ran.back(), 10);
}

TEST(SerialQueue, NamesItsThreadAfterTheLabelsRole) {
    struct Case {
        std::string label;
        std::string threadName;
    };
    // The bundle identifier and its dot are left out of the thread name, and the rest is cut to 15
    // characters: "recorder.listener" has 17 and loses "er".
    const Case cases[] = {
        {BundleIdentifier::followedBy(".capture.journal"), "capture.journal"},
        {BundleIdentifier::followedBy(".recorder.listener"), "recorder.listen"},
        {"nolt-llm.work", "nolt-llm.work"},
    };
    for (const Case& c : cases) {
        SerialQueue queue(c.label, SerialQueue::Priority::utility);
        EXPECT_EQ(queue.label(), c.label);
        EXPECT_EQ(queue.sync(currentThreadName), c.threadName);
        // On Linux the niceness belongs to the thread, so gettid() has to be called within the
        // task. A higher number means a lower priority.
        EXPECT_GE(queue.sync([] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }), 10);
    }
}

}  // namespace
}  // namespace nolt
