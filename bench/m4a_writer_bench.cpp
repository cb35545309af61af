// Sustained recording through the fragmented M4A writer: a capture's two tracks, the microphone
// (mono) and the system audio (stereo), both 48 kHz in 10 ms buffers, 60 s of audio per
// iteration, appended in turn as the capture queue does. Reported: CPU seconds per second of
// audio per track (the target is below 0.03, 3% of one core in real time) and the encoded
// size per hour of each track against its bit rate (64 and 96 kbit/s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <vector>

#include "segments/FragmentedM4AWriter.h"
#include "support/Summary.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kBufferFrames = kRate / 100;
constexpr int kSeconds = 60;

double threadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A voice-like signal: a tone whose pitch and loudness wander, with a little noise.
class Signal {
public:
    float next() {
        noise_ = noise_ * 1664525u + 1013904223u;
        const double t = static_cast<double>(frame_++) / kRate;
        phase_ += 2 * M_PI * (180 + 60 * std::sin(t * 3.1)) / kRate;
        const double envelope = 0.15 + 0.15 * std::sin(t * 4.3);
        return static_cast<float>(envelope * std::sin(phase_) +
                                  0.01 * (static_cast<double>(noise_ >> 8) / (1 << 24) - 0.5));
    }

private:
    std::uint32_t noise_ = 7;
    std::int64_t frame_ = 0;
    double phase_ = 0;
};

PCMBuffer buffer(Signal& signal, int channels, double at) {
    PCMBuffer made(kRate, channels, kBufferFrames);
    for (int channel = 0; channel < channels; ++channel) {
        for (float& sample : made.buffer(channel)) sample = signal.next();
    }
    made.setPresentationTime(at);
    return made;
}

// One second of 10 ms buffers, made before timing starts and stamped again as they are reused.
std::vector<PCMBuffer> second(int channels) {
    Signal signal;
    std::vector<PCMBuffer> buffers;
    for (int index = 0; index < 100; ++index) buffers.push_back(buffer(signal, channels, 0));
    return buffers;
}

void BM_TwoTracksOfSixtySeconds(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "nolt-m4a-writer-bench";
    std::vector<PCMBuffer> voice = second(1);
    std::vector<PCMBuffer> call = second(2);
    double cpu = 0;
    // Each iteration's CPU seconds per second of audio per track.
    std::vector<double> perIteration;
    std::uintmax_t monoBytes = 0;
    std::uintmax_t stereoBytes = 0;
    int run = 0;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string session = "bench" + std::to_string(run++);
        FragmentedM4AWriter microphone(AudioArtifact::Source::microphone, folder, session,
                                       SegmentWriterEnvironment::system());
        FragmentedM4AWriter system(AudioArtifact::Source::system, folder, session, SegmentWriterEnvironment::system());
        const double started = threadCPUSeconds();
        for (int index = 0; index < kSeconds * 100; ++index) {
            const double at = index / 100.0;
            PCMBuffer& mic = voice[static_cast<std::size_t>(index % 100)];
            PCMBuffer& out = call[static_cast<std::size_t>(index % 100)];
            mic.setPresentationTime(at);
            out.setPresentationTime(at);
            benchmark::DoNotOptimize(microphone.append(mic, std::nullopt));
            benchmark::DoNotOptimize(system.append(out, std::nullopt));
        }
        microphone.finish();
        system.finish();
        const double used = threadCPUSeconds() - started;
        cpu += used;
        perIteration.push_back(used / (2.0 * kSeconds));
        monoBytes = fs::file_size(folder / microphone.filename(0));
        stereoBytes = fs::file_size(folder / system.filename(0));
    }
    fs::remove_all(folder);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_s_per_audio_s_per_track"] = cpu / iterations / (2.0 * kSeconds);
    state.counters["mono_kbit_s"] = static_cast<double>(monoBytes) * 8 / kSeconds / 1000;
    state.counters["stereo_kbit_s"] = static_cast<double>(stereoBytes) * 8 / kSeconds / 1000;
    state.counters["mono_MB_per_hour"] = static_cast<double>(monoBytes) * 60 / 1e6;
    state.counters["stereo_MB_per_hour"] = static_cast<double>(stereoBytes) * 60 / 1e6;
    if (!perIteration.empty()) {
        bench::summaryBound("M4A writer CPU seconds per second of audio per track, two tracks",
                            bench::percentile(perIteration, 0.5), 0.03, "");
    }
}
BENCHMARK(BM_TwoTracksOfSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
