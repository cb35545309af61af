// The app's main loop on Qt: the cost of posting a job and of resuming a task on it.
//
//   BM_IdleLoopPass               reference: one pass of the event loop with nothing to do
//   BM_PostJob                    post from the main thread, run by the event loop
//   BM_ResumeTask                 a task awaiting a completion resumes on the loop (same thread)
//   BM_ResumeTaskFromAnotherThread  another thread completes while the main loop waits, blocked,
//                                 for events: its wake-up by the system is included
//   BM_ThreadWakeReference        reference for the one above: a thread blocked in poll() on an
//                                 eventfd that another thread writes, with no Qt at all; the
//                                 system's own floor for waking a blocked thread
// Each reports the mean and, as counters, the median and 99th percentile of single rounds
// (target: p99 under 5 us for the job and the two resumptions; the references have none). The
// resumption from another thread has the thread wake-up's p99 beside it in make bench's table:
// on a machine whose idle cores sleep (a virtual machine's above all) that wake-up alone can
// take longer than the target, which the loop's own share must then be judged against.
// Run offscreen: QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "app/base/qt/QtMainLoop.h"
#include "core/base/SystemClock.h"
#include "core/async/Completion.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "support/Summary.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetP99Microseconds = 5;

// The system's own wake-up of a blocked thread (BM_ThreadWakeReference), kept under this name.
constexpr const char* kThreadWake = "thread wake";

// The counters, and the row of `measure` (a job's or a task's round, not a reference's) against
// the target, beside the kept `reference` when there is one.
void reportPercentiles(benchmark::State& state, std::vector<double>& microseconds, const char* measure = nullptr,
                       const char* reference = "") {
    if (measure != nullptr) {
        nolt::bench::keep(state, measure, microseconds);
        nolt::bench::keptBound(measure, measure, 0.99, kTargetP99Microseconds, "µs", reference);
    }
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    auto at = [&](double fraction) {
        return microseconds[std::min(microseconds.size() - 1,
                                     static_cast<std::size_t>(fraction * microseconds.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

// The reference: one pass of the Qt event loop with nothing to do.
void BM_IdleLoopPass(benchmark::State& state) {
    for (auto _ : state) QCoreApplication::processEvents();
}
BENCHMARK(BM_IdleLoopPass);

void BM_PostJob(benchmark::State& state) {
    const nolt::SystemClock realClock;
    nolt::QtMainLoop loop{realClock};
    std::vector<double> rounds;
    for (auto _ : state) {
        bool ran = false;
        const auto start = Clock::now();
        loop.post([&ran] { ran = true; });
        while (!ran) QCoreApplication::processEvents();
        rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    reportPercentiles(state, rounds, "Main loop: a posted job run, p99");
}
BENCHMARK(BM_PostJob);

// Starts a task that waits for `completion` and notes when it resumes; returns once it waits.
void startWaiter(nolt::TaskScope& scope, const nolt::Completion<int>& completion, Clock::time_point& resumedAt,
                 bool& resumed) {
    scope.spawn([completion, &resumed, &resumedAt]() -> nolt::Task<void> {
        co_await completion;
        resumedAt = Clock::now();
        resumed = true;
    });
    QCoreApplication::processEvents();
}

void BM_ResumeTask(benchmark::State& state) {
    const nolt::SystemClock realClock;
    nolt::QtMainLoop loop{realClock};
    nolt::TaskScope scope(loop);
    std::vector<double> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        nolt::Completion<int> completion;
        Clock::time_point resumedAt;
        bool resumed = false;
        startWaiter(scope, completion, resumedAt, resumed);
        state.ResumeTiming();
        const auto start = Clock::now();
        completion.complete(1);
        while (!resumed) QCoreApplication::processEvents();
        rounds.push_back(std::chrono::duration<double, std::micro>(resumedAt - start).count());
    }
    reportPercentiles(state, rounds, "Main loop: a task resumed by a completion on its thread, p99");
}
BENCHMARK(BM_ResumeTask);

void BM_ResumeTaskFromAnotherThread(benchmark::State& state) {
    const nolt::SystemClock realClock;
    nolt::QtMainLoop loop{realClock};
    nolt::ThreadPool producer(1, "bench");
    nolt::TaskScope scope(loop);
    std::vector<double> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        nolt::Completion<int> completion;
        Clock::time_point resumedAt;
        bool resumed = false;
        startWaiter(scope, completion, resumedAt, resumed);
        std::atomic<Clock::time_point> completedAt{};
        producer.submit([&completedAt, completion] {
            completedAt = Clock::now();
            completion.complete(1);
        });
        state.ResumeTiming();
        while (!resumed) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        rounds.push_back(std::chrono::duration<double, std::micro>(resumedAt - completedAt.load()).count());
    }
    reportPercentiles(state, rounds, "Main loop: a task resumed from another thread, waking the loop, p99",
                      kThreadWake);
}
BENCHMARK(BM_ResumeTaskFromAnotherThread);

void BM_ThreadWakeReference(benchmark::State& state) {
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    nolt::ThreadPool producer(1, "bench");
    std::vector<double> rounds;
    for (auto _ : state) {
        std::atomic<Clock::time_point> wroteAt{};
        producer.submit([&wroteAt, wake] {
            const std::uint64_t one = 1;
            wroteAt = Clock::now();
            (void)!::write(wake, &one, sizeof one);
        });
        pollfd waiting{.fd = wake, .events = POLLIN, .revents = 0};
        while (::poll(&waiting, 1, -1) != 1) {
        }
        const auto wokeAt = Clock::now();
        std::uint64_t count = 0;
        (void)!::read(wake, &count, sizeof count);
        rounds.push_back(std::chrono::duration<double, std::micro>(wokeAt - wroteAt.load()).count());
    }
    nolt::bench::keep(state, kThreadWake, rounds);
    reportPercentiles(state, rounds);
    ::close(wake);
}
BENCHMARK(BM_ThreadWakeReference);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
