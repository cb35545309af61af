// The task layer's own costs: awaiting a task that finishes at once, a sleep through the loop's
// timers, and a round trip through a worker thread (runOn: the job runs on the pool and posts
// the task's resumption back to a loop that is waiting for it).
#include <benchmark/benchmark.h>

#include <optional>

#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"

namespace nolt {
namespace {

Task<int> immediate(int value) { co_return value; }

Task<void> awaitChildren(int count, long& sum) {
    for (int i = 0; i < count; ++i) {
        int value = co_await immediate(i);
        sum += value;
    }
}

void BM_AwaitTaskThatFinishesAtOnce(benchmark::State& state) {
    ManualLoop loop;
    TaskScope scope(loop);
    long sum = 0;
    for (auto _ : state) {
        scope.spawn(awaitChildren(1000, sum));
        loop.runUntilIdle();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AwaitTaskThatFinishesAtOnce);

Task<void> sleeps(int count) {
    for (int i = 0; i < count; ++i) {
        co_await sleepFor(0.001);
    }
}

void BM_SleepThroughTheLoopsTimers(benchmark::State& state) {
    ManualLoop loop;
    TaskScope scope(loop);
    for (auto _ : state) {
        scope.spawn(sleeps(1000));
        loop.advance(2.0);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SleepThroughTheLoopsTimers);

Task<void> roundTrips(ThreadPool& pool, int count, int& done) {
    for (int i = 0; i < count; ++i) {
        auto job = [i] { return i; };
        int value = co_await runOn(pool, job);
        done += value >= 0 ? 1 : 0;
    }
}

void BM_RunOnPoolRoundTrip(benchmark::State& state) {
    ManualLoop loop;
    ThreadPool pool(1, "app.nolt.Nolt.bench");
    TaskScope scope(loop);
    int done = 0;
    for (auto _ : state) {
        scope.spawn(roundTrips(pool, 100, done));
        loop.runUntil([&] { return scope.empty(); }, 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RunOnPoolRoundTrip)->UseRealTime();

}  // namespace
}  // namespace nolt
