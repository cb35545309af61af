// The capture thread of a recording: two 48 kHz tracks (the microphone and the speakers'
// monitor) recorded with the production sources from the sound server that PULSE_SERVER names
// (run under tests/support/services/sound-server.sh), through the real AAC encoder. Reports
// the latency from a buffer's delivery to the capture queue until it is written (p50, p99,
// worst; target p99 under 20 ms) and the buffers dropped or lost in gaps (target none), once
// on an idle machine and once with a busy thread on every core.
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
#include "segments/ADTSSegmentWriter.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;

constexpr double kSeconds = 15;

// The capture queue, timing every job from its post to its end: a buffer's delivery to its write.
class TimedQueue final : public MainLoop {
public:
    explicit TimedQueue(const Clock& clock)
        : inner_("app.nolt.Nolt.capture", clock, CaptureQueue::Priority::realtime), clock_(clock) {}
    void post(Job job) override {
        const double posted = clock_.monotonicSeconds();
        inner_.post([this, posted, job = std::move(job)]() mutable {
            job();
            std::lock_guard lock(mutex_);
            latencies_.push_back(clock_.monotonicSeconds() - posted);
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

private:
    CaptureQueue inner_;
    const Clock& clock_;
    std::mutex mutex_;
    std::vector<double> latencies_;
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
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    TimedQueue queue(clock);
    for (auto _ : state) {
        auto capture = AudioCapture::make(
            {.directory = folder / "meeting",
             .plan = {ResolvedSystemAudioEngine::outputMonitor, CapturePlan::Microphone::audioEngine(false), true},
             .sources = CaptureSources::production(**system, log, {}),
             .writers =
                 [](const AudioArtifact::Source& source, const fs::path& directory, const std::string& session) {
                     return std::make_unique<ADTSSegmentWriter>(
                         ADTSSegmentWriter::Options{.source = source, .directory = directory, .sessionID = session},
                         SegmentWriterEnvironment::system());
                 }},
            {.queue = queue, .clock = clock, .files = files, .log = log});
        if (!capture->start()) {
            state.SkipWithError("the capture did not start");
            break;
        }
        ChildProcess microphone = play(tone, "room");
        ChildProcess speakers = play(tone, "speakers");
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const CaptureHealth health = capture->snapshot();
        capture->stop();
        microphone.terminate(std::chrono::seconds(1));
        speakers.terminate(std::chrono::seconds(1));

        std::vector<double> latencies = queue.latencies();
        std::ranges::sort(latencies);
        const auto at = [&](double share) {
            return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(share * (latencies.size() - 1))] * 1000;
        };
        std::int64_t gaps = 0;
        for (const auto& event : health.timeline.events)
            gaps += event.kind == CaptureTimeline::Event::Kind::gap || event.kind == CaptureTimeline::Event::Kind::droppedBuffers;
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = at(1.0);
        state.counters["buffers"] = static_cast<double>(health.microphoneBuffers + health.systemBuffers);
        state.counters["dropped"] = static_cast<double>(health.droppedBuffers);
        state.counters["gaps"] = static_cast<double>(gaps);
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
