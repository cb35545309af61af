// One row of the table that `make bench` prints: a benchmark's figure against its target. The
// row is appended to the file named by NOLT_BENCH_SUMMARY (which scripts/run-benchmarks.sh
// sets) as tab-separated fields: measure, Nolt, reference, ratio, target, met or missed.
// Without the variable nothing is written. Any thread, one row at a time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Timing.h"

namespace nolt::bench {

// `value` to three significant digits, or whole above 100, then the unit if there is one.
inline std::string figure(double value, const char* unit) {
    char text[64];
    if (value >= 100 || value <= -100) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return *unit != '\0' ? std::string(text) + " " + unit : std::string(text);
}

inline void summaryLine(const std::string& measure, const std::string& nolt, const std::string& reference,
                        const std::string& ratio, const std::string& target, const char* verdict) {
    const char* path = std::getenv("NOLT_BENCH_SUMMARY");
    if (path == nullptr || *path == '\0') return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\t%s\t%s\t%s\t%s\t%s\n", measure.c_str(), nolt.c_str(), reference.c_str(), ratio.c_str(),
                     target.c_str(), verdict);
        std::fclose(file);
    }
}

// A row whose figure is "failed" (the benchmark could not measure) is a failure, not a miss.
inline void summaryRow(const std::string& measure, const std::string& nolt, const std::string& reference,
                       const std::string& ratio, const std::string& target, bool met) {
    summaryLine(measure, nolt, reference, ratio, target, nolt == "failed" ? "failed" : met ? "met" : "missed");
}

// A figure shown for what it is, with no target to meet.
inline void summaryFigure(const std::string& measure, const std::string& nolt) {
    summaryLine(measure, nolt, "", "", "none", "reported");
}

// A figure against a bound of its own, with no reference: met when `value` is at most `bound`.
inline void summaryBound(const std::string& measure, double value, double bound, const char* unit) {
    summaryRow(measure, figure(value, unit), "", "", "at most " + figure(bound, unit), value <= bound);
}

// Which ratio of a compared pair meets its target.
enum class PairRatio { medians, p95s };

// Nolt's runs against the reference's: the ratio `of` (of their medians or of their p95s).
inline double pairRatio(const Runs& nolt, const Runs& reference, PairRatio of) {
    return of == PairRatio::medians ? nolt.median() / reference.median() : nolt.p95() / reference.p95();
}

// A compared pair's row: met when the ratio `of` is at most `targetRatio` (and, when given,
// Nolt's p95 at most `p95Bound` ms). Neither side may be empty.
inline void pairRow(const std::string& measure, const Runs& nolt, const Runs& reference, double targetRatio,
                    PairRatio of, double p95Bound = 0) {
    const double judged = pairRatio(nolt, reference, of);
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f×", judged);
    char target[64];
    std::snprintf(target, sizeof target, "%s at most %.2f×", of == PairRatio::medians ? "p50" : "p95", targetRatio);
    std::string targetText = target;
    bool met = judged <= targetRatio;
    if (p95Bound > 0) {
        targetText += ", p95 at most " + figure(p95Bound, "ms");
        met = met && nolt.p95() <= p95Bound;
    }
    auto both = [](const Runs& side) {
        return "p50 " + figure(side.median(), "ms") + ", p95 " + figure(side.p95(), "ms");
    };
    summaryRow(measure, both(nolt), both(reference), ratio, targetText, met);
}

// A compared pair's medians and 95th percentiles as counters and its row (see pairRow), for a
// benchmark called once.
inline void reportPair(benchmark::State& state, const std::string& measure, const PairRuns& runs, double targetRatio,
                       PairRatio of, double p95Bound = 0) {
    if (!runs.succeeded) {
        state.SkipWithError("a run of the pair failed");
        summaryRow(measure, "failed", "", "", "", false);
        return;
    }
    state.counters["nolt_p50_ms"] = runs.nolt.median();
    state.counters["nolt_p95_ms"] = runs.nolt.p95();
    state.counters["reference_p50_ms"] = runs.reference.median();
    state.counters["reference_p95_ms"] = runs.reference.p95();
    state.counters["ratio"] = pairRatio(runs.nolt, runs.reference, of);
    pairRow(measure, runs.nolt, runs.reference, targetRatio, of, p95Bound);
}

inline void reportPair(benchmark::State& state, const std::string& measure, const PairRuns& runs, double targetRatio,
                       double p95Bound = 0) {
    reportPair(state, measure, runs, targetRatio, PairRatio::medians, p95Bound);
}

// Appends the milliseconds that the scope it lives in took (one iteration's work) to `into`.
class TimedScope {
public:
    explicit TimedScope(Runs& into) : into_(into) {}
    TimedScope(const TimedScope&) = delete;
    TimedScope& operator=(const TimedScope&) = delete;
    ~TimedScope() { into_.milliseconds.push_back(milliseconds(start_)); }

private:
    Runs& into_;
    SteadyClock::time_point start_ = SteadyClock::now();
};

// Rows written when the program ends, from every run of the benchmarks they judge: Google
// Benchmark runs a benchmark without a fixed iteration count several times while it finds how
// many iterations fill its time (and once per repetition), so a row written by each run would
// repeat. Each run keeps its iterations' figures under a name (`keep`): the runs of the most
// iterations, which are the one that counted and its repetitions, the shorter trial runs before
// them dropped. A row asked for under a measure (`keptBound`) is written once, at exit, from them;
// nothing when its runs are missing (a filter left them out). A compared pair is timed in one
// benchmark instead (`timePair`, `reportPair`). Single-threaded, like the benchmarks that use it.
class KeptRuns {
public:
    struct Side {
        // Milliseconds, or whatever unit the row that judges them names.
        Runs runs;
        bool failed = false;
        benchmark::IterationCount iterations = 0;
    };

    static KeptRuns& instance() {
        static KeptRuns kept;
        return kept;
    }
    Side& operator[](const std::string& name) {
        for (auto& side : sides_) {
            if (side.first == name) return side.second;
        }
        return sides_.emplace_back(name, Side{}).second;
    }
    void atExit(const std::string& measure, std::function<void(KeptRuns&)> write) {
        for (const auto& row : rows_) {
            if (row.first == measure) return;
        }
        rows_.emplace_back(measure, std::move(write));
    }
    ~KeptRuns() {
        for (const auto& row : rows_) row.second(*this);
    }

private:
    KeptRuns() = default;
    std::vector<std::pair<std::string, Side>> sides_;
    std::vector<std::pair<std::string, std::function<void(KeptRuns&)>>> rows_;
};

// Adds one run's per-iteration `values` to those kept under `name`, or replaces them with a
// longer run's; a run that ended in an error marks them failed.
inline void keep(const benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    KeptRuns::Side& side = KeptRuns::instance()[name];
    if (state.max_iterations > side.iterations) {
        side.runs.milliseconds.clear();
        side.iterations = state.max_iterations;
    }
    side.runs.milliseconds.insert(side.runs.milliseconds.end(), values.begin(), values.end());
    side.failed = side.failed || state.error_occurred();
}

inline void keep(const benchmark::State& state, const std::string& name, const Runs& runs) {
    keep(state, name, runs.milliseconds);
}

// At exit: the values kept under `name`, their median (`share` 0.5) or 95th percentile (0.95)
// against `bound`, in `unit`. With a `reference` name, the same percentile of the values kept
// under it goes beside them: a floor measured in the same run that no code of ours can go below.
inline void keptBound(const std::string& measure, const std::string& name, double share, double bound,
                      const std::string& unit = "ms", const std::string& reference = "") {
    KeptRuns::instance().atExit(measure, [=](KeptRuns& kept) {
        const KeptRuns::Side side = kept[name];
        if (side.failed) {
            summaryRow(measure, "failed", "", "", "", false);
            return;
        }
        if (side.runs.milliseconds.empty()) return;
        const double value = percentile(side.runs.milliseconds, share);
        const KeptRuns::Side floor = reference.empty() ? KeptRuns::Side{} : kept[reference];
        if (floor.runs.milliseconds.empty()) {
            summaryBound(measure, value, bound, unit.c_str());
            return;
        }
        const double floorValue = percentile(floor.runs.milliseconds, share);
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f×", value / floorValue);
        summaryRow(measure, figure(value, unit.c_str()), figure(floorValue, unit.c_str()), ratio,
                   "at most " + figure(bound, unit.c_str()), value <= bound);
    });
}

}  // namespace nolt::bench
