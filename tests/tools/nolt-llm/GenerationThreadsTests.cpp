// The count of threads that decode generated tokens: its rule on told windows, the kernel's
// figure of the process's wait for a processor, and nolt-llm generating on cores it shares.
#include "HelperProcess.h"
#include "HelperSteps.h"
#include "core/async/ProcessorCount.h"
#include "tools/nolt-llm/GenerationThreads.h"
#include "tools/nolt-llm/RunQueueWait.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace nolt::test {
namespace {

// A window of one second in which the threads waited `waited` of their time for a processor.
int64_t told(GenerationThreads& threads, double waited) {
    return threads.next(1.0, waited * static_cast<double>(threads.current()));
}

TEST(GenerationThreads, FreeCoresKeepTheFullCountAndSharedOnesHalveIt) {
    struct Case {
        const char* name;
        int64_t full;
        std::vector<double> waits;  // each window's share of time waited
        std::vector<int64_t> counts;
    };
    const Case cases[] = {
        {"free", 2, {0, 0.05, 0.19, 0}, {2, 2, 2, 2}},
        {"shared", 2, {0.6}, {1}},
        {"sharedWide", 8, {0.5, 0.5, 0.5, 0.5}, {4, 2, 1, 1}},
        {"oneThread", 1, {0.9, 0.9}, {1, 1}},
    };
    for (const Case& c : cases) {
        GenerationThreads threads(c.full);
        EXPECT_EQ(threads.current(), c.full) << c.name;
        for (size_t at = 0; at < c.waits.size(); ++at) {
            EXPECT_EQ(told(threads, c.waits[at]), c.counts[at]) << c.name << " window " << at;
        }
    }
    // A window that tells nothing of its time changes nothing.
    GenerationThreads threads(2);
    EXPECT_EQ(threads.next(0, 5), 2);
}

TEST(GenerationThreads, ARiseIsTriedAfterAHoldThatDoublesWhileTheCoresStayShared) {
    GenerationThreads threads(2);
    ASSERT_EQ(told(threads, 0.6), 1);
    // The hold counts the windows at the lowered count, whatever they waited.
    int64_t hold = GenerationThreads::kFirstHold;
    for (int round = 0; round < 3; ++round) {
        for (int64_t window = 1; window < hold; ++window) {
            ASSERT_EQ(told(threads, 0.5), 1) << "round " << round << " window " << window;
        }
        ASSERT_EQ(told(threads, 0.5), 2) << "round " << round;
        // The rise meets shared cores again: back down, for twice as long.
        ASSERT_EQ(told(threads, 0.6), 1) << "round " << round;
        hold *= 2;
    }
    for (int64_t window = 1; window < hold; ++window) ASSERT_EQ(told(threads, 0), 1);
    ASSERT_EQ(told(threads, 0), 2);
    // The cores are free again: the full count stays, and a later sharing holds for the first
    // hold only.
    EXPECT_EQ(told(threads, 0), 2);
    EXPECT_EQ(told(threads, 0.6), 1);
    for (int64_t window = 1; window < GenerationThreads::kFirstHold; ++window) EXPECT_EQ(told(threads, 0), 1);
    EXPECT_EQ(told(threads, 0), 2);
}

TEST(GenerationThreads, TheHoldStopsGrowingAtTheLongest) {
    GenerationThreads threads(2);
    ASSERT_EQ(told(threads, 0.6), 1);
    int64_t windows = 0;
    std::vector<int64_t> holds;
    for (int window = 0; window < 2000 && holds.size() < 8; ++window) {
        ++windows;
        if (told(threads, 0.6) == 2) {
            holds.push_back(windows);
            ASSERT_EQ(told(threads, 0.6), 1);
            windows = 0;
        }
    }
    ASSERT_EQ(holds.size(), 8u);
    EXPECT_EQ(holds.front(), GenerationThreads::kFirstHold);
    EXPECT_EQ(holds.back(), GenerationThreads::kLongestHold);
}

// Two threads that never wait for anything else, on one processor: each waits for the other.
TEST(RunQueueWait, GrowsWhileThreadsShareAProcessor) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof(mine), &mine), 0);
    int processor = 0;
    while (!CPU_ISSET(processor, &mine)) ++processor;
    std::atomic<bool> stop{false};
    auto spin = [&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        sched_setaffinity(0, sizeof(one), &one);
        while (!stop.load(std::memory_order_relaxed)) {
        }
    };
    const std::optional<int64_t> before = RunQueueWait::processNanoseconds();
    std::thread first(spin);
    std::thread second(spin);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Read while both still run: an ended thread's wait leaves the total.
    const std::optional<int64_t> after = RunQueueWait::processNanoseconds();
    stop = true;
    first.join();
    second.join();
    ASSERT_TRUE(before && after) << "the kernel keeps no scheduling figures";
    // Together they wanted 800 ms of one processor in 400 ms, so they waited about 400 ms.
    EXPECT_GT(*after - *before, 100'000'000);
}

// nolt-llm on two cores that two busy threads also want: it says it generates on fewer threads,
// and every token still comes.
TEST(NoltLlmSharedCores, GenerationMovesToFewerThreadsAndStillEnds) {
    if (ProcessorCount::physicalCores() < 2) GTEST_SKIP() << "needs two cores";
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof(mine), &mine), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int processor = 0, chosen = 0; processor < CPU_SETSIZE && chosen < 2; ++processor) {
        if (CPU_ISSET(processor, &mine)) {
            CPU_SET(processor, &two);
            ++chosen;
        }
    }
    // The child inherits the two processors; the test's own affinity is put back after.
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    HelperProcess helper(HelperProcess::Options{.ownProcessors = true});
    ASSERT_EQ(sched_setaffinity(0, sizeof(mine), &mine), 0);
    ASSERT_TRUE(expectReady(helper));
    ASSERT_TRUE(loadModel(helper, "load", "chat", 512));

    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (int n = 0; n < 2; ++n) {
        busy.emplace_back([&] {
            sched_setaffinity(0, sizeof(two), &two);
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    }
    const Generation generation = generate(helper, "g", generateRequest(400));
    stop = true;
    for (std::thread& thread : busy) thread.join();
    ASSERT_TRUE(generation.done);
    EXPECT_EQ(generation.done->stats.generatedTokens, 400);
    helper.send(request("end", LLMRequestBody::Shutdown{}));
    EXPECT_EQ(helper.wait(), 0);
    EXPECT_NE(helper.standardError().find("generating on 1 of 2 threads"), std::string::npos) << helper.standardError();
}

}  // namespace
}  // namespace nolt::test
