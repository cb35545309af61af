// The capture thread of a recording: two 48 kHz tracks (the microphone and the speakers'
// monitor) recorded with the production sources from the sound server that PULSE_SERVER names
// (run under tests/support/services/sound-server.sh) for 60 s, written by the app's own
// fragmented M4A writer. Reports the latency from a buffer's delivery to the capture queue until
// it is written (p50, p99, worst; target p99 under 20 ms), the buffers dropped or lost in gaps
// (target none) and the CPU each track costs: the capture thread's own CPU time, and (on the idle
// machine) the whole process's, each divided by the two tracks and the seconds recorded. Once on
// an idle machine and once with a busy thread on every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "app/capture/AudioCapture.h"
#include "app/capture/CaptureQueue.h"
#include "app/capture/CaptureSources.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "platform/audio/PulseAudioSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/FragmentedM4AWriter.h"
#include "support/Summary.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr double kSeconds = 60;
constexpr double kTracks = 2;

// The capture queue, timing every job from its post to its end (a buffer's delivery to its
// write) and adding up the CPU time its thread spends in the jobs.
class TimedQueue final : public MainLoop {
public:
    explicit TimedQueue(const Clock& clock)
        : inner_("app.nolt.Nolt.capture", clock, CaptureQueue::Priority::realtime), clock_(clock) {}
    void post(Job job) override {
        const double posted = clock_.monotonicSeconds();
        inner_.post([this, posted, job = std::move(job)]() mutable {
            const double cpuStart = bench::threadCPUSeconds();
            job();
            const double cpu = bench::threadCPUSeconds() - cpuStart;
            std::lock_guard lock(mutex_);
            latencies_.push_back(clock_.monotonicSeconds() - posted);
            cpuSeconds_ += cpu;
        });
    }
    TimerID after(double seconds, Precision precision, Job job) override {
        return inner_.after(seconds, precision, std::move(job));
    }
    void cancel(TimerID timer) override { inner_.cancel(timer); }
    bool isCurrent() const override { return inner_.isCurrent(); }
    const Clock& clock() const override { return clock_; }
    std::vector<double> latencies() {
        std::lock_guard lock(mutex_);
        return latencies_;
    }
    double cpuSeconds() {
        std::lock_guard lock(mutex_);
        return cpuSeconds_;
    }

private:
    CaptureQueue inner_;
    const Clock& clock_;
    std::mutex mutex_;
    std::vector<double> latencies_;
    double cpuSeconds_ = 0;
};

class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

ChildProcess play(const fs::path& file, const std::string& sink) {
    return *ChildProcess::spawn({.program = "paplay",
                                 .arguments = {"--latency-msec=50", "--device=" + sink, file.string()},
                                 .captureErrorOutput = false});
}

void recordTwoTracks(benchmark::State& state, bool hog) {
    auto system = PulseAudioSystem::connect();
    if (!system) {
        state.SkipWithError("no sound server: run under tests/support/services/sound-server.sh");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("nolt-capture-bench-" + UUID::random().text());
    fs::create_directories(folder);
    const fs::path tone = folder / "tone.wav";
    auto sox = ChildProcess::spawn({.program = "sox",
                                    .arguments = {"-n", "-r", "48000", "-c", "1", tone.string(), "synth",
                                                  std::to_string(kSeconds + 2), "sine", "440", "vol", "0.5"}});
    const auto made = sox ? sox->wait(std::chrono::seconds(60)) : std::unexpected(sox.error());
    if (!made || !fs::exists(tone)) {
        state.SkipWithError("sox could not make the test tone");
        fs::remove_all(folder);
        return;
    }

    std::atomic<bool> busy = hog;
    std::vector<std::jthread> hogs;
    if (hog)
        for (unsigned core = 0; core < std::thread::hardware_concurrency(); ++core)
            hogs.emplace_back([&busy] {
                volatile std::uint64_t spin = 0;
                while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
            });

    SystemClock clock;
    PosixFileSystem files;
    FFmpegAudioFileOpener audio(files);
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    TimedQueue queue(clock);
    for (auto _ : state) {
        auto capture = AudioCapture::make(
            {.directory = folder / "meeting",
             .plan = {ResolvedSystemAudioEngine::outputMonitor, CapturePlan::Microphone::audioEngine(false), true},
             .sources = CaptureSources::production(**system, log, {}),
             .writers =
                 [&](const AudioArtifact::Source& source, const fs::path& directory, const std::string& session) {
                     return std::make_unique<FragmentedM4AWriter>(source, directory, session,
                                                                  SegmentWriterEnvironment{files, audio, clock});
                 }},
            {.queue = queue, .clock = clock, .files = files, .log = log});
        if (!capture->start()) {
            state.SkipWithError("the capture did not start");
            break;
        }
        const double processStart = bench::processCPUSeconds();
        ChildProcess microphone = play(tone, "room");
        ChildProcess speakers = play(tone, "speakers");
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const CaptureHealth health = capture->snapshot();
        capture->stop();
        const double processCPU = bench::processCPUSeconds() - processStart;
        microphone.terminate(std::chrono::seconds(1));
        speakers.terminate(std::chrono::seconds(1));

        const std::vector<double> latencies = queue.latencies();
        const auto at = [&](double share) {
            return latencies.empty() ? 0.0 : bench::percentile(latencies, share) * 1000;
        };
        std::int64_t gaps = 0;
        for (const auto& event : health.timeline.events)
            gaps += event.kind == CaptureTimeline::Event::Kind::gap ||
                    event.kind == CaptureTimeline::Event::Kind::droppedBuffers;
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = at(1.0);
        state.counters["buffers"] = static_cast<double>(health.microphoneBuffers + health.systemBuffers);
        state.counters["dropped"] = static_cast<double>(health.droppedBuffers);
        state.counters["gaps"] = static_cast<double>(gaps);
        state.counters["capture_cpu_per_track_pct"] = queue.cpuSeconds() / kTracks / kSeconds * 100;
        const std::string when = hog ? ", every core busy" : ", idle machine";
        if (!hog) {
            // The busy threads' own time would swamp the process's figure.
            state.counters["process_cpu_per_track_pct"] = processCPU / kTracks / kSeconds * 100;
            bench::summaryFigure("Capture CPU per track, 60 s" + when,
                                 bench::figure(queue.cpuSeconds() / kTracks / kSeconds * 100, "%") + " (thread), " +
                                     bench::figure(processCPU / kTracks / kSeconds * 100, "%") + " (process)");
        }
        bench::summaryBound("Capture latency p99, two tracks, 60 s" + when, at(0.99), 20, "ms");
        bench::summaryBound("Capture buffers dropped or lost in gaps, 60 s" + when,
                            static_cast<double>(health.droppedBuffers + gaps), 0, "");
    }
    busy = false;
    hogs.clear();
    fs::remove_all(folder);
}

void BM_CaptureTwoTracks(benchmark::State& state) { recordTwoTracks(state, false); }
void BM_CaptureTwoTracksWithEveryCoreBusy(benchmark::State& state) { recordTwoTracks(state, true); }

BENCHMARK(BM_CaptureTwoTracks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CaptureTwoTracksWithEveryCoreBusy)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
