// The diagnostics archive of a full logs folder (five rotated logs of a megabyte each and the 20
// kept crash reports) against `zip -r` on the same files in the same run: the target is at
// most twice zip's time, judged by the ratio of the medians of single runs in make bench's
// table. The counter "vsZip" is the ratio of the mean times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/feedback/DiagnosticsArchive.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"

namespace {

struct Folder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "nolt-archive-bench";
    nolt::DiagnosticsArchive::Contents contents;

    Folder() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Crashes");
        for (int file = 0; file < 5; ++file) {
            const std::filesystem::path path = root / ("nolt." + std::to_string(file) + ".log");
            std::ofstream out(path);
            for (int line = 0; out.tellp() < 1'000'000; ++line) {
                out << R"({"time":"2026-12-19T22:00:00Z","category":"capture","event":"health.ok","sinceStartSeconds":)"
                    << line << R"(,"micBuffers":)" << line * 10 << R"(,"path":"/home/alice/x"})" << '\n';
            }
            contents.logFiles.push_back(path);
        }
        for (int report = 0; report < 20; ++report) {
            const std::filesystem::path path = root / "Crashes" / ("crash-" + std::to_string(report) + ".json");
            std::ofstream out(path);
            out << R"({"kind":"crash","frames":[)";
            for (int frame = 0; frame < 64; ++frame) out << (frame ? "," : "") << R"({"address":"0x55d0c0ffee)" << frame << "\"}";
            out << "]}";
            contents.crashReports.push_back(path);
        }
        contents.systemDetails = "Nolt 1.0 (1)\nSystem: Debian GNU/Linux 12 (bookworm)";
        contents.homeDirectory = "/home/alice";
    }
    ~Folder() { std::filesystem::remove_all(root); }
};

// Five runs of zip -r into `runs`, their mean in seconds; 0 when one failed.
double zipSeconds(const Folder& folder, nolt::bench::Runs& runs) {
    const std::string command = "cd '" + folder.root.string() + "' && rm -f /tmp/nolt-archive-bench.zip && zip -qr " +
                                "/tmp/nolt-archive-bench.zip . >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < 5; ++run) {
        const nolt::bench::SteadyClock::time_point started = nolt::bench::SteadyClock::now();
        if (std::system(command.c_str()) != 0) return 0;
        runs.milliseconds.push_back(nolt::bench::milliseconds(started));
    }
    std::filesystem::remove("/tmp/nolt-archive-bench.zip");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 5;
}

void BM_DiagnosticsArchive(benchmark::State& state) {
    const Folder folder;
    nolt::PosixFileSystem files;
    nolt::bench::PairRuns pair;
    const double zip = zipSeconds(folder, pair.reference);
    if (zip == 0) state.SkipWithError("zip -r failed");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto archive = nolt::DiagnosticsArchive::bytes(files, folder.contents);
        benchmark::DoNotOptimize(archive);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        pair.nolt.milliseconds.push_back(seconds * 1000);
    }
    state.counters["vsZip"] = zip > 0 ? total / static_cast<double>(state.iterations()) / zip : 0;
    nolt::bench::keep(state, "archive", pair.nolt);
    nolt::bench::keep(state, "zip", pair.reference);
    nolt::bench::keptPair("Diagnostics archive of a full logs folder vs zip -r", "archive", "zip", 2);
}
BENCHMARK(BM_DiagnosticsArchive)->Unit(benchmark::kMillisecond);

}  // namespace
