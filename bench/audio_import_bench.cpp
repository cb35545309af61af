// The audio import's hot paths next to the tools people would use instead: the probe of 100
// recordings against one `ffprobe` per file, the conversion of a one-hour WAVE file to M4A
// against `ffmpeg -c:a aac` with the same encoder settings, and the hash of a 1 GB file
// against `sha256sum`. The inputs are made once into the build tree, before any clock starts,
// and each pair runs in random interleaved order. Targets: each within 1.2 times (the
// probe), 1.1 times (the conversion) and 1.1 times (the hash) its tool's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/capture/AudioFingerprint.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "segments/AACAudioFile.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/FragmentedM4AWriter.h"
#include "segments/ImportProbe.h"
#include "support/Summary.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

fs::path fixtureFolder() {
    const fs::path folder = fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "import-bench";
    fs::create_directories(folder);
    return folder;
}

bool run(const std::string& program, const std::vector<std::string>& arguments) {
    auto child = ChildProcess::spawn({.program = program, .arguments = arguments, .captureErrorOutput = false});
    if (!child) return false;
    auto ended = child->wait(std::chrono::minutes(10));
    return ended && ended->succeeded();
}

// `name` made by `arguments` for ffmpeg (the output path last) unless it exists.
fs::path made(const std::string& name, std::vector<std::string> arguments) {
    const fs::path path = fixtureFolder() / name;
    if (fs::exists(path)) return path;
    const fs::path temporary = fixtureFolder() / (".tmp-" + name);
    std::vector<std::string> all = {"-hide_banner", "-loglevel", "error", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.push_back(temporary.string());
    if (!run("ffmpeg", all)) return {};
    fs::rename(temporary, path);
    return path;
}

// 100 recordings of 30 s: WAVE, FLAC, MP3 and M4A, 25 of each.
const std::vector<fs::path>& hundredFiles() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> list;
        const char* formats[][2] = {{"wav", "wav"}, {"flac", "flac"}, {"mp3", "mp3"}, {"m4a", "ipod"}};
        for (auto [extension, muxer] : formats) {
            const fs::path one =
                made(std::string("probe-source.") + extension,
                     {"-f", "lavfi", "-i", "sine=frequency=440:duration=30:sample_rate=48000", "-f", muxer});
            for (int copy = 0; copy < 25; ++copy) {
                const fs::path path = fixtureFolder() / ("probe-" + std::to_string(copy) + "." + extension);
                if (!fs::exists(path)) fs::copy_file(one, path);
                list.push_back(path);
            }
        }
        return list;
    }();
    return files;
}

bool probeAll(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        auto info = ImportProbe::read(file);
        if (!info) return false;
        benchmark::DoNotOptimize(info);
    }
    return true;
}

bool ffprobeAll(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        if (!run("ffprobe", {"-v", "error", "-show_format", "-show_streams", "-o", "/dev/null", file.string()})) {
            return false;
        }
    }
    return true;
}

void BM_ProbeHundredFilesAgainstFFprobe(benchmark::State& state) {
    const std::vector<fs::path>& files = hundredFiles();
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(
            3, [&] { return probeAll(files); }, [&] { return ffprobeAll(files); });
        bench::reportPair(state, "Probe of 100 recordings vs ffprobe", runs, 1.2);
    }
}
BENCHMARK(BM_ProbeHundredFilesAgainstFFprobe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One hour of 48 kHz mono 16-bit speech-band noise.
const fs::path& hourWave() {
    static const fs::path path =
        made("hour.wav", {"-f", "lavfi", "-i", "anoisesrc=color=pink:amplitude=0.2:sample_rate=48000:duration=3600",
                          "-ac", "1", "-c:a", "pcm_s16le", "-f", "wav"});
    return path;
}

void BM_ConvertAnHourOfWaveAgainstFFmpeg(benchmark::State& state) {
    const fs::path& source = hourWave();
    PosixFileSystem files;
    FFmpegAudioFileOpener audio(files);
    const fs::path ours = fixtureFolder() / "hour-import.m4a";
    const fs::path theirs = fixtureFolder() / "hour-ffmpeg.m4a";
    auto convert = [&] {
        fs::remove(ours);
        return ImportProbe::convert(source, ours, files, audio).has_value();
    };
    // The converter's settings: native AAC-LC, fast coder, one channel at 64 kbit/s and 48 kHz,
    // fragmented M4A with the writer's fragment length.
    auto ffmpeg = [&] {
        return run("ffmpeg", {"-loglevel",
                              "error",
                              "-y",
                              "-i",
                              source.string(),
                              "-c:a",
                              "aac",
                              "-aac_coder",
                              "fast",
                              "-b:a",
                              std::to_string(FragmentedM4AWriter::monoBitRate),
                              "-ar",
                              "48000",
                              "-ac",
                              "1",
                              "-threads",
                              "1",
                              "-f",
                              "ipod",
                              "-movflags",
                              "+empty_moov+default_base_moof+frag_custom",
                              "-frag_duration",
                              std::to_string(std::llround(AACAudioFile::kFragmentSeconds * 1e6)),
                              theirs.string()});
    };
    for (auto _ : state) {
        bench::reportPair(state, "Conversion of an hour of WAVE to M4A vs ffmpeg", bench::timePair(3, convert, ffmpeg),
                          1.1);
    }
}
BENCHMARK(BM_ConvertAnHourOfWaveAgainstFFmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 1 GiB of bytes that do not repeat in short runs.
const fs::path& gigabyte() {
    static const fs::path path = [] {
        const fs::path file = fixtureFolder() / "gigabyte.bin";
        if (fs::exists(file) && fs::file_size(file) == (1ull << 30)) return file;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        std::vector<std::uint64_t> block(1 << 17);
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        for (int chunk = 0; chunk < 1024; ++chunk) {
            for (std::uint64_t& word : block) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                word = state;
            }
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
        }
        return file;
    }();
    return path;
}

void BM_FingerprintOfAGigabyteAgainstSha256sum(benchmark::State& state) {
    const fs::path& file = gigabyte();
    PosixFileSystem files;
    auto fingerprint = [&] {
        auto hashed = AudioFingerprint::content(file, files);
        benchmark::DoNotOptimize(hashed);
        return hashed.has_value();
    };
    for (auto _ : state) {
        bench::reportPair(state, "Hash of 1 GiB vs sha256sum",
                          bench::timePair(5, fingerprint, [&] { return run("sha256sum", {file.string()}); }), 1.1);
    }
}
BENCHMARK(BM_FingerprintOfAGigabyteAgainstSha256sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
