// Wall-clock and CPU timing for the benchmarks that report their own percentiles, and the timing
// of a compared pair in random interleaved order. Any thread.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <random>
#include <vector>

namespace nolt::bench {

using SteadyClock = std::chrono::steady_clock;

// The milliseconds since `start`.
inline double milliseconds(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// CPU seconds the whole process has used, every thread's.
inline double processCPUSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds the calling thread has used.
inline double threadCPUSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The value below which `share` (0 to 1) of the values lie; `values` must not be empty.
inline double percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// The milliseconds of each run of one side of a pair.
struct Runs {
    std::vector<double> milliseconds;

    double median() const { return percentile(milliseconds, 0.5); }
    double p95() const { return percentile(milliseconds, 0.95); }
};

struct PairRuns {
    Runs nolt;
    Runs reference;
    // False when a run of either side reported a failure; the runs stop there.
    bool succeeded = true;

    double medianRatio() const { return nolt.median() / reference.median(); }
};

// Runs Nolt's side and the reference `repetitions` times each, every repetition in an order
// drawn at random, so that neither side always finds the caches the other left. Each side
// returns whether its run succeeded. Set-up belongs before the call, or in `prepare`, which runs
// untimed before every run (of either side) and returns whether it succeeded: only the runs are
// timed.
inline PairRuns timePair(
    int repetitions, const std::function<bool()>& nolt, const std::function<bool()>& reference,
    const std::function<bool()>& prepare = [] { return true; }) {
    PairRuns result;
    std::mt19937 random(std::random_device{}());
    auto timed = [&](const std::function<bool()>& run, Runs& into) {
        if (!prepare()) return false;
        const SteadyClock::time_point start = SteadyClock::now();
        const bool succeeded = run();
        into.milliseconds.push_back(milliseconds(start));
        return succeeded;
    };
    for (int repetition = 0; repetition < repetitions && result.succeeded; ++repetition) {
        const bool noltFirst = random() % 2 == 0;
        const bool first = noltFirst ? timed(nolt, result.nolt) : timed(reference, result.reference);
        const bool second = noltFirst ? timed(reference, result.reference) : timed(nolt, result.nolt);
        result.succeeded = first && second;
    }
    return result;
}

}  // namespace nolt::bench
