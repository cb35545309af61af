// The diagnostics archive of a full logs folder (five rotated logs of a megabyte each and the 20
// kept crash reports) against `zip -r` on the same files, the two timed as a pair in random
// interleaved order: the target is at most twice zip's time, judged by the ratio of the medians
// of single runs in make bench's table. The counter "vsZip" is the ratio of the mean times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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
            for (int frame = 0; frame < 64; ++frame)
                out << (frame ? "," : "") << R"({"address":"0x55d0c0ffee)" << frame << "\"}";
            out << "]}";
            contents.crashReports.push_back(path);
        }
        contents.systemDetails = "Nolt 1.0 (1)\nSystem: Debian GNU/Linux 12 (bookworm)";
        contents.homeDirectory = "/home/alice";
    }
    ~Folder() { std::filesystem::remove_all(root); }
};

double mean(const nolt::bench::Runs& runs) {
    double total = 0;
    for (const double run : runs.milliseconds) total += run;
    return runs.milliseconds.empty() ? 0 : total / static_cast<double>(runs.milliseconds.size());
}

// The archive against zip as a pair in random interleaved order. zip -r adds to an archive that
// is there, so the last one is removed untimed before every run.
void BM_DiagnosticsArchiveAgainstZip(benchmark::State& state) {
    const Folder folder;
    nolt::PosixFileSystem files;
    const std::filesystem::path zipped = "/tmp/nolt-archive-bench.zip";
    const std::string command = "cd '" + folder.root.string() + "' && zip -qr " + zipped.string() + " . >/dev/null";
    auto archived = [&] {
        auto archive = nolt::DiagnosticsArchive::bytes(files, folder.contents);
        benchmark::DoNotOptimize(archive);
        return archive.has_value();
    };
    auto zip = [&] { return std::system(command.c_str()) == 0; };
    auto removed = [&] {
        std::error_code error;
        std::filesystem::remove(zipped, error);
        return !error;
    };
    for (auto _ : state) {
        const nolt::bench::PairRuns pair = nolt::bench::timePair(20, archived, zip, removed);
        removed();
        nolt::bench::reportPair(state, "Diagnostics archive of a full logs folder vs zip -r", pair, 2);
        if (pair.succeeded) state.counters["vsZip"] = mean(pair.nolt) / mean(pair.reference);
    }
}
BENCHMARK(BM_DiagnosticsArchiveAgainstZip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
