// The crash handler and the hang watchdog as they run in the app, each case in a fresh process.
// Signal to re-raise: 50 children install the handler, note the time and write through a null
// pointer; the parent takes the time their death is known (so the figure also holds the
// kernel's teardown). Target: p95 under 20 ms, and all 50 records read as a report with frames.
// Hangs: a loop answering its watchdog is stalled for 3 s, 20 times; target: 20 of 20 reported,
// and none while it answers for the idle span (NOLT_BENCH_IDLE_SECONDS, 600 by default).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/feedback/CrashRecord.h"
#include "app/feedback/FatalSignalHandler.h"
#include "app/feedback/HangWatchdog.h"
#include "core/async/ManualLoop.h"
#include "support/Summary.h"
#include "support/Timing.h"

namespace {

constexpr int kCrashes = 50;
constexpr int kHangs = 20;

double monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs as the child: the handler, the moment noted in `noted`, the fault.
[[noreturn]] void crashAsChild(const char* record, const char* noted) {
    if (!nolt::FatalSignalHandler::install(record)) ::_exit(2);
    {
        std::ofstream out(noted);
        out.precision(17);
        out << monotonicMilliseconds();
    }
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
    ::_exit(3);
}

void BM_SignalToReraise(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "nolt-crash-bench";
    std::vector<double> milliseconds;
    int found = 0;
    for (auto _ : state) {
        milliseconds.clear();
        found = 0;
        for (int crash = 0; crash < kCrashes; ++crash) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            const std::string record = (folder / "crash-record").string();
            const std::string noted = (folder / "noted").string();
            const pid_t child = ::fork();
            if (child == 0) {
                ::execl("/proc/self/exe", "/proc/self/exe", "--crash-child", record.c_str(), noted.c_str(), nullptr);
                ::_exit(4);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            const double ended = monotonicMilliseconds();
            std::ifstream in(noted);
            double started = 0;
            in >> started;
            if (WIFSIGNALED(status) && started > 0) milliseconds.push_back(ended - started);
            std::stringstream text;
            text << std::ifstream(record).rdbuf();
            const std::optional<std::string> report = nolt::CrashRecord::reportJSON(text.str());
            if (report && report->find(R"("frames":[{)") != std::string::npos) ++found;
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["p50_ms"] = milliseconds.empty() ? 0 : nolt::bench::percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = milliseconds.empty() ? 0 : nolt::bench::percentile(milliseconds, 0.95);
    state.counters["reports"] = found;
    state.counters["of"] = kCrashes;
    const std::string crashes = std::to_string(kCrashes);
    if (milliseconds.empty()) {
        nolt::bench::summaryRow("Crash handler: fault to re-raised death p95", "failed", "", "", "at most 20 ms",
                                false);
    } else {
        nolt::bench::summaryBound("Crash handler: fault to re-raised death p95",
                                  nolt::bench::percentile(milliseconds, 0.95), 20, "ms");
    }
    nolt::bench::summaryRow("Crash handler: records read as a report with frames",
                            std::to_string(found) + " of " + crashes, "", "", "all " + crashes, found == kCrashes);
}
BENCHMARK(BM_SignalToReraise)->Iterations(1)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void stall(std::chrono::seconds length) { std::this_thread::sleep_for(length); }

void BM_HangsFound(benchmark::State& state) {
    const char* idleSetting = std::getenv("NOLT_BENCH_IDLE_SECONDS");
    const double idle = idleSetting != nullptr ? std::atof(idleSetting) : 600;
    int stalledFound = 0;
    int idleFound = 0;
    for (auto _ : state) {
        nolt::ManualLoop loop;
        std::atomic<int> hangs{0};
        nolt::HangWatchdog watchdog(loop, [&](const std::string& record) {
            if (nolt::CrashRecord::reportJSON(record)) ++hangs;
        });
        (void)loop.runUntil([] { return false; }, idle);
        idleFound = hangs.load();
        for (int hang = 0; hang < kHangs; ++hang) {
            const int before = hangs.load();
            stall(std::chrono::seconds(3));
            // Answering again before the next stall, so each is a hang of its own.
            (void)loop.runUntil([&] { return hangs.load() > before; }, 1.0);
            (void)loop.runUntil([] { return false; }, 0.5);
        }
        stalledFound = hangs.load() - idleFound;
    }
    state.counters["found"] = stalledFound;
    state.counters["of"] = kHangs;
    state.counters["idleSeconds"] = idle;
    state.counters["foundWhileIdle"] = idleFound;
    const std::string hangs = std::to_string(kHangs);
    nolt::bench::summaryRow("Hang watchdog: 3 s stalls reported", std::to_string(stalledFound) + " of " + hangs, "", "",
                            "all " + hangs, stalledFound == kHangs);
    nolt::bench::summaryBound(
        "Hang watchdog: hangs reported while the loop answers for " + nolt::bench::figure(idle, "s"), idleFound, 0, "");
}
BENCHMARK(BM_HangsFound)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--crash-child") crashAsChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
