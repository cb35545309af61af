// The diagnostic log: lines per second through the whole writer (joining on the caller's
// thread, formatting, scrubbing and appending on the log's queue, rotating every 2,000,000
// bytes through five files), and what one log() call costs the thread that makes it, as p50
// and p99 of single calls. The mirror is a counting stand-in, so the figures are the log's own.
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/PosixFileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace nolt;

class CountingMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view line) override {
        bytes.fetch_add(line.size(), std::memory_order_relaxed);
    }
    std::atomic<std::size_t> bytes{0};
};

// A log in a fresh temporary folder, removed afterwards.
class LogInTemporaryFolder {
public:
    LogInTemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nolt-log-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        DiagnosticLog::Settings settings;
        settings.directory = folder_ / "logs";
        settings.homeDirectory = "/home/alice";
        log = std::make_unique<DiagnosticLog>(std::move(settings), files_, clock_, mirror_);
    }
    ~LogInTemporaryFolder() {
        log.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::unique_ptr<DiagnosticLog> log;

private:
    std::filesystem::path folder_;
    PosixFileSystem files_;
    SystemClock clock_;
    CountingMirror mirror_;
};

// A capture health event as the app logs it: a warning with seven fields of several kinds.
void logHealthEvent(DiagnosticLog& log, std::int64_t count) {
    log.log(DiagnosticCategory::capture, "capture.health", DiagnosticLevel::warning,
            {{DiagnosticField::micBuffers, DiagnosticValue::integer(count)},
             {DiagnosticField::systemBuffers, DiagnosticValue::integer(count - 3)},
             {DiagnosticField::dropped, DiagnosticValue::integer(2)},
             {DiagnosticField::durationSeconds, DiagnosticValue::seconds(1834.27)},
             {DiagnosticField::sampleRate, DiagnosticValue::integer(48000)},
             {DiagnosticField::engine, DiagnosticValue::token("monitor source")},
             {DiagnosticField::echoReduction, DiagnosticValue::boolean(true)}});
}

void LinesPerSecondWithRotation(benchmark::State& state) {
    LogInTemporaryFolder fixture;
    constexpr int kBatch = 20'000;  // about 4 MB of lines: two rotations per batch
    std::int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) logHealthEvent(*fixture.log, ++count);
        // Waits until the queue has written everything, without asking for a sync to disk.
        benchmark::DoNotOptimize(fixture.log->logFiles());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["files"] = static_cast<double>(fixture.log->logFiles().size());
}
BENCHMARK(LinesPerSecondWithRotation)->UseRealTime()->Unit(benchmark::kMillisecond);

void CallerCostOfOneLogCall(benchmark::State& state) {
    LogInTemporaryFolder fixture;
    std::vector<double> microseconds;
    microseconds.reserve(1'000'000);
    std::int64_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        logHealthEvent(*fixture.log, ++count);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        microseconds.push_back(seconds * 1e6);
        // Let the writer keep up, as it does between the app's bursts; not timed.
        if (count % 1000 == 0) benchmark::DoNotOptimize(fixture.log->logFiles());
    }
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&](double share) {
        return microseconds[std::min(microseconds.size() - 1, static_cast<std::size_t>(share * microseconds.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
}
BENCHMARK(CallerCostOfOneLogCall)->UseManualTime()->Iterations(200'000)->Unit(benchmark::kMicrosecond);

}  // namespace
