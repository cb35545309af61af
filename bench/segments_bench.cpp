// The segment files' hot paths: the frame scan of a one-hour ADTS segment, its rewrap as M4A
// next to `ffmpeg -c copy` of the same file, and the producer's cost of a journal append
// (p50, p99 and the worst, with syncs running on the journal's queue meanwhile). The hour
// of audio is encoded once with the project's encoder into the build tree and reused.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/base/SystemClock.h"
#include "core/capture/CaptureJournal.h"
#include "core/process/ChildProcess.h"
#include "core/files/PosixFileSystem.h"
#include "segments/AACAudioFile.h"
#include "segments/ADTSFrameScan.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/SegmentFiles.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kHourSeconds = 3600;

fs::path fixtureFolder() {
    const fs::path folder = fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "capture";
    fs::create_directories(folder);
    return folder;
}

// One hour of 48 kHz mono (a wandering tone with a little noise) encoded at 64 kbit/s, made once.
const fs::path& hourSegment() {
    static const fs::path path = [] {
        const fs::path made = fixtureFolder() / "hour.aac";
        if (fs::exists(made)) return made;
        const fs::path temporary = fixtureFolder() / ".hour.aac.tmp";
        fs::remove(temporary);
        PosixFileSystem files;
        auto file = AACAudioFile::create(files, temporary, 1, 64000).value();
        std::vector<float> block(48000);
        std::uint32_t noise = 1;
        double phase = 0;
        for (int second = 0; second < kHourSeconds; ++second) {
            const double frequency = 200 + 150 * std::sin(second * 0.01);
            for (float& sample : block) {
                noise = noise * 1664525u + 1013904223u;
                phase += 2 * M_PI * frequency / 48000;
                sample = static_cast<float>(0.3 * std::sin(phase) +
                                            0.02 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5));
            }
            const float* planes[] = {block.data()};
            (void)file->write(planes, static_cast<std::int64_t>(block.size()));
        }
        (void)file->close();
        fs::rename(temporary, made);
        return made;
    }();
    return path;
}

// The file mapped into memory for as long as it lives.
class Mapped {
public:
    explicit Mapped(const fs::path& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        size_ = static_cast<std::size_t>(fs::file_size(path));
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
        ::close(descriptor);
    }
    ~Mapped() { ::munmap(data_, size_); }
    std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(data_), size_}; }

private:
    void* data_;
    std::size_t size_;
};

void BM_ADTSFrameScanOfAnHour(benchmark::State& state) {
    const Mapped file(hourSegment());
    std::int64_t frames = 0;
    for (auto _ : state) {
        const ADTSFrameScan scan(file.bytes());
        frames = scan.frames;
        benchmark::DoNotOptimize(scan.completeBytes);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["MB"] = static_cast<double>(file.bytes().size()) / 1e6;
}
BENCHMARK(BM_ADTSFrameScanOfAnHour)->Unit(benchmark::kMillisecond);

// A fresh copy of the hour to convert, made outside the timed part.
fs::path freshCopy(const fs::path& folder) {
    const fs::path copy = folder / "microphone-S-000.aac";
    fs::remove(copy);
    fs::remove(folder / "microphone-S-000.m4a");
    fs::copy_file(hourSegment(), copy);
    return copy;
}

void BM_ConvertAnHourToM4A(benchmark::State& state) {
    const fs::path folder = fixtureFolder() / "convert";
    fs::create_directories(folder);
    PosixFileSystem files;
    FFmpegAudioFileOpener audio(files);
    const SegmentFiles segments(files, audio);
    const std::int64_t priming = AACAudioFile::encoderPrimingFrames();
    const std::int64_t content = static_cast<std::int64_t>(kHourSeconds) * 48000;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path aac = freshCopy(folder);
        state.ResumeTiming();
        if (!segments.convertToM4A(aac, content, priming)) state.SkipWithError("conversion failed");
    }
}
BENCHMARK(BM_ConvertAnHourToM4A)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FFmpegCopyOfAnHour(benchmark::State& state) {
    const fs::path folder = fixtureFolder() / "convert";
    fs::create_directories(folder);
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path aac = freshCopy(folder);
        state.ResumeTiming();
        auto child =
            ChildProcess::spawn({.program = "ffmpeg",
                                 .arguments = {"-loglevel", "error", "-y", "-i", aac.string(), "-c", "copy", "-bsf:a",
                                               "aac_adtstoasc", (folder / "microphone-S-000.m4a").string()},
                                 .captureErrorOutput = false});
        if (!child || !child->wait(std::chrono::minutes(5)) || !child->exitStatus()->succeeded()) {
            state.SkipWithError("ffmpeg failed");
        }
    }
}
BENCHMARK(BM_FFmpegCopyOfAnHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The producer's side of appending heartbeat-sized entries; every 50th asks for a forced
// sync, which runs on the journal's queue while the producer goes on.
void BM_JournalAppendProducer(benchmark::State& state) {
    const fs::path folder = fixtureFolder() / "journal";
    fs::remove_all(folder);
    PosixFileSystem files;
    SystemClock clock;
    std::vector<double> latencies;
    latencies.reserve(1 << 20);
    CaptureJournal journal(files, clock, folder);
    CaptureJournalEntry entry{.kind = CaptureJournalEntry::Kind::heartbeat,
                              .session = "9A3C1D7E-0000-4000-8000-000000000001",
                              .t = 0,
                              .wallClock = clock.now()};
    entry.received = CaptureJournalEntry::SecondsBySource{{"microphone", 0}, {"system", 0}};
    entry.buffers = CaptureJournalEntry::CountsBySource{{"microphone", 0}, {"system", 0}};
    entry.progress = std::vector<CaptureJournalEntry::SegmentProgress>{{0, 0, 0}, {1, 0, 0}};
    std::int64_t count = 0;
    for (auto _ : state) {
        entry.t += 0.01;
        const bool sync = ++count % 50 == 0;
        const auto started = std::chrono::steady_clock::now();
        journal.append(entry, sync, sync);
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    journal.close();
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double share) {
        return latencies[static_cast<std::size_t>(share * static_cast<double>(latencies.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = latencies.back();
    state.counters["syncs"] = static_cast<double>(journal.stats().syncs);
}
BENCHMARK(BM_JournalAppendProducer)->Iterations(200000);

}  // namespace
