/*
 * Pins down when a DelayedCall runs its action, with all time simulated by a ManualLoop. The table
 * makes requests at set times and compares the run times: with Restart::onEveryRequest the delay
 * counts from the latest request, with Restart::never from the first one since the last run. The
 * other tests cover flush(), cancel(), destruction while pending and a request made by the action
 * itself.
 */
#include "core/async/DelayedCall.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/async/ManualLoop.h"

namespace nolt {
namespace {

using Restart = DelayedCall::Restart;

// Times are loop clock seconds counted from 0. They are all exact binary fractions, so comparing
// the doubles for equality is reliable.
struct TimingCase {
    const char* name;
    Restart restart;
    double seconds;
    std::vector<double> requests;  // when request() is called
    std::vector<double> runs;      // when the action must run
};

class DelayedCallTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(DelayedCallTiming, RunsWhenItsRestartRuleSays) {
    const TimingCase& c = GetParam();
    ManualLoop loop;
    std::vector<double> runs;
    DelayedCall call(loop, c.seconds, c.restart, [&] { runs.push_back(loop.clock().monotonicSeconds()); });
    // These timers are set before the call sets any of its own, and timers due together fire in
    // the order they were set. A request at 0.5 therefore comes just before a run due at 0.5 and
    // is absorbed by it.
    for (double at : c.requests) loop.after(at, MainLoop::Precision::precise, [&] { call.request(); });
    loop.advance(100.0);
    EXPECT_EQ(runs, c.runs);
    EXPECT_FALSE(call.pending());
}

// In the steady stream, 0.0 leads to a run at 0.5 and absorbs 0.25; 0.75 leads to 1.25 and absorbs
// 1.125; 1.375 leads to 1.875. In the quiet gap case, 2.0 replaces the request at 1.75, so the
// second run is at 3.5.
INSTANTIATE_TEST_SUITE_P(
    Rules, DelayedCallTiming,
    testing::Values(
        TimingCase{"DebounceOnce", Restart::onEveryRequest, 1.5, {0.0}, {1.5}},
        TimingCase{"DebounceBurstRunsAfterTheLastRequest", Restart::onEveryRequest, 1.5, {0.0, 1.0, 2.0, 3.25}, {4.75}},
        TimingCase{"DebounceQuietGapRunsTwice", Restart::onEveryRequest, 1.5, {0.0, 1.75, 2.0}, {1.5, 3.5}},
        TimingCase{"CoalescedCountsFromTheFirstRequest", Restart::never, 0.5, {0.0, 0.25, 0.5}, {0.5}},
        TimingCase{"CoalescedSteadyStreamRunsOncePerPeriod",
                   Restart::never,
                   0.5,
                   {0.0, 0.25, 0.75, 1.125, 1.375},
                   {0.5, 1.25, 1.875}},
        TimingCase{"CoalescedAfterARunStartsAgain", Restart::never, 0.5, {1.0, 3.0, 3.25}, {1.5, 3.5}}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(DelayedCall, FlushRunsAPendingActionNowAndOnlyThen) {
    ManualLoop loop;
    int runs = 0;
    DelayedCall call(loop, 0.5, Restart::never, [&] { runs += 1; });
    call.flush();
    EXPECT_EQ(runs, 0);
    call.request();
    EXPECT_TRUE(call.pending());
    call.flush();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call.pending());
    // Goes past the original delay, to show that flush() left no timer that would run the action
    // again.
    loop.advance(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(DelayedCall, CancelAndDestructionDropAPendingAction) {
    ManualLoop loop;
    int runs = 0;
    {
        DelayedCall call(loop, 0.5, Restart::onEveryRequest, [&] { runs += 1; });
        call.request();
        call.cancel();
        EXPECT_FALSE(call.pending());
        // Leaves a request pending at the end of the block, so this time the destructor has to
        // drop it.
        call.request();
    }
    EXPECT_EQ(loop.pendingTimers(), 0u);
    loop.advance(1.0);
    EXPECT_EQ(runs, 0);
}

TEST(DelayedCall, ARequestFromTheActionSchedulesTheNextRun) {
    ManualLoop loop;
    std::vector<double> runs;
    DelayedCall* self = nullptr;
    DelayedCall call(loop, 1.0, Restart::never, [&] {
        runs.push_back(loop.clock().monotonicSeconds());
        // The current run must no longer count as pending here, or Restart::never would absorb
        // this request and the chain would end after one run.
        if (runs.size() < 3) self->request();
    });
    self = &call;
    call.request();
    loop.advance(10.0);
    EXPECT_EQ(runs, (std::vector<double>{1.0, 2.0, 3.0}));
}

}  // namespace
}  // namespace nolt
