// Cutting a clip out of a one-hour recording as the capture writes it (AAC in fragmented M4A,
// a fragment every 5 s), against the ffmpeg program's same cut, in the same run:
//   BM_ClipExport/<at>         ClipExport: 20 s from <at> seconds with 2 s of context on each
//                              side, re-encoded to AAC and renamed into place
//   BM_FFmpegProgramCut/<at>   `ffmpeg -ss <at - 2> -i … -t 24 -c:a aac -aac_coder fast -b:a 64k`: the
//                              same range through the same encoder settings
// The export should stay within 1.1 times the program's cut, median against median, at each
// place. The recording is made once into the build tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/exports/ClipExport.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "support/Summary.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

constexpr double passageSeconds = 20;
constexpr double paddingSeconds = 2;

bool run(const std::string& program, std::vector<std::string> arguments) {
    std::expected<ChildProcess, ChildProcessError> child =
        ChildProcess::spawn({.program = program, .arguments = std::move(arguments), .captureErrorOutput = false});
    if (!child) return false;
    child->closeInput();
    const std::expected<ExitStatus, ChildProcessError> ended = child->wait(std::chrono::minutes(10));
    return ended && ended->succeeded();
}

const fs::path& recording() {
    static const fs::path file = [] {
        const fs::path folder = fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "clip-bench";
        fs::create_directories(folder);
        const fs::path made = folder / "microphone-run-001.m4a";
        if (!fs::exists(made)) {
            (void)run("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=3600:sample_rate=48000", "-ac", "1", "-c:a", "aac", "-b:a",
                                 "64k", "-movflags", "+empty_moov+default_base_moof", "-frag_duration", "5000000",
                                 "-f", "mp4", made.string()});
        }
        return made;
    }();
    return file;
}

// Keeps one side's runs at `at` seconds; the pair is judged when the program ends.
void keepSide(const benchmark::State& state, const char* side, double at, const bench::Runs& runs) {
    bench::keep(state, fmt::format("{} {:.0f}", side, at), runs);
    bench::keptPair(fmt::format("Clip of 20 s from {:.0f} s into an hour recording vs ffmpeg", at),
                    fmt::format("nolt {:.0f}", at), fmt::format("ffmpeg {:.0f}", at), 1.1);
}

fs::path clipFolder() {
    const fs::path folder = recording().parent_path() / "clips";
    fs::create_directories(folder);
    return folder;
}

void BM_ClipExport(benchmark::State& state) {
    const double at = static_cast<double>(state.range(0));
    PosixFileSystem files;
    ThreadPool pool{1, "clip-bench"};
    ClipExport clips(pool, files);
    const fs::path clip = clipFolder() / "clip.m4a";
    bench::Runs runs;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        const std::expected<void, ClipError> cut = clips.cut(recording(), at, at + passageSeconds, paddingSeconds, clip);
        if (!cut) {
            state.SkipWithError(cut.error().message().c_str());
            break;
        }
        runs.milliseconds.push_back(bench::milliseconds(start));
    }
    keepSide(state, "nolt", at, runs);
}
BENCHMARK(BM_ClipExport)->Arg(60)->Arg(1800)->Arg(3500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FFmpegProgramCut(benchmark::State& state) {
    const double at = static_cast<double>(state.range(0));
    const fs::path clip = clipFolder() / "program.m4a";
    bench::Runs runs;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        const bool cut = run("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-ss",
                                        fmt::format("{:.6f}", at - paddingSeconds), "-i", recording().string(), "-t",
                                        fmt::format("{:.6f}", passageSeconds + 2 * paddingSeconds), "-map", "0:a:0",
                                        "-c:a", "aac", "-aac_coder", "fast", "-b:a", "64k", "-f", "ipod",
                                        clip.string()});
        if (!cut) {
            state.SkipWithError("the ffmpeg program failed");
            break;
        }
        runs.milliseconds.push_back(bench::milliseconds(start));
    }
    keepSide(state, "ffmpeg", at, runs);
}
BENCHMARK(BM_FFmpegProgramCut)->Arg(60)->Arg(1800)->Arg(3500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nolt
