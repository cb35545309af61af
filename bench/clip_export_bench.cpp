// Cutting a clip out of a one-hour recording as the capture writes it (AAC in fragmented M4A,
// a fragment every half second), against the ffmpeg program's same cut, the two timed as a pair in random
// interleaved order (BM_ClipExportAgainstProgram/<at>):
//   ClipExport  20 s from <at> seconds with 2 s of context on each side, re-encoded to AAC and
//               renamed into place
//   ffmpeg      `ffmpeg -ss <at - 2> -i … -t 24 -c:a aac -aac_coder fast -b:a 64k`: the same
//               range through the same encoder settings
// The export should stay within 1.1 times the program's cut, median against median, at each
// place. The recording is made once into the build tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/exports/ClipExport.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "segments/AACAudioFile.h"
#include "support/Summary.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

constexpr double passageSeconds = 20;
constexpr double paddingSeconds = 2;
const long long kFragmentMicroseconds = std::llround(AACAudioFile::kFragmentSeconds * 1e6);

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
        // Named by the fragment length, so that a recording made with another one is not reused.
        const fs::path folder = fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" /
                                fmt::format("clip-bench-{}us", kFragmentMicroseconds);
        fs::create_directories(folder);
        const fs::path made = folder / "microphone-run-001.m4a";
        if (!fs::exists(made)) {
            (void)run("ffmpeg", {"-nostdin",
                                 "-loglevel",
                                 "error",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "sine=frequency=440:duration=3600:sample_rate=48000",
                                 "-ac",
                                 "1",
                                 "-c:a",
                                 "aac",
                                 "-b:a",
                                 "64k",
                                 "-movflags",
                                 "+empty_moov+default_base_moof",
                                 "-frag_duration",
                                 std::to_string(kFragmentMicroseconds),
                                 "-f",
                                 "mp4",
                                 made.string()});
        }
        return made;
    }();
    return file;
}

fs::path clipFolder() {
    const fs::path folder = recording().parent_path() / "clips";
    fs::create_directories(folder);
    return folder;
}

bool programCut(double at, const fs::path& clip) {
    return run("ffmpeg", {"-nostdin",   "-y",
                          "-loglevel",  "error",
                          "-ss",        fmt::format("{:.6f}", at - paddingSeconds),
                          "-i",         recording().string(),
                          "-t",         fmt::format("{:.6f}", passageSeconds + 2 * paddingSeconds),
                          "-map",       "0:a:0",
                          "-c:a",       "aac",
                          "-aac_coder", "fast",
                          "-b:a",       "64k",
                          "-f",         "ipod",
                          clip.string()});
}

// The export and the program's cut at `at` seconds as a pair in random interleaved order; both
// clips are removed untimed before every run, so neither side replaces a file the other left.
void BM_ClipExportAgainstProgram(benchmark::State& state) {
    const double at = static_cast<double>(state.range(0));
    PosixFileSystem files;
    ThreadPool pool{1, "clip-bench"};
    ClipExport clips(pool, files);
    const fs::path clip = clipFolder() / "clip.m4a";
    const fs::path program = clipFolder() / "program.m4a";
    auto exported = [&] { return clips.cut(recording(), at, at + passageSeconds, paddingSeconds, clip).has_value(); };
    auto cut = [&] { return programCut(at, program); };
    auto removed = [&] {
        std::error_code error;
        fs::remove(clip, error);
        fs::remove(program, error);
        return !error;
    };
    for (auto _ : state) {
        bench::reportPair(state, fmt::format("Clip of 20 s from {:.0f} s into an hour recording vs ffmpeg", at),
                          bench::timePair(9, exported, cut, removed), 1.1);
    }
}
BENCHMARK(BM_ClipExportAgainstProgram)
    ->Arg(60)
    ->Arg(1800)
    ->Arg(3500)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace nolt
