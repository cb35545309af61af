// Call detection's loop: one poll over 30 recording streams of the sound server's cache, Zoom's
// and a browser's among them, through the source, the monitor and the controller's decisions
// (target: p95 of single polls under 1 ms); and the CPU the loop takes over 10 minutes of polls
// every 5 s, with a call running throughout (target: the median of the five runs under 0.1 % of
// one core).
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/nudges/CallNudgeController.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "support/Summary.h"

namespace {

using namespace nolt;

double p95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size())))];
}

// A sound server whose cache lists 30 recording streams: Zoom, Firefox, and 28 others.
class ThirtyStreams final : public AudioSystem {
public:
    ThirtyStreams() {
        for (std::uint32_t index = 0; index < 30; ++index) {
            streams_.push_back({.index = index,
                                .pid = static_cast<pid_t>(1000 + index),
                                .binary = "recorder-" + std::to_string(index),
                                .applicationName = "Recorder"});
        }
        streams_[7] = {.index = 7, .pid = 2000, .binary = "zoom", .applicationName = "ZOOM VoiceEngine"};
        streams_[19] = {
            .index = 19, .pid = 2001, .binary = "", .applicationName = "Firefox", .flatpakID = "org.mozilla.firefox"};
    }
    AudioRoute route() const override { return {}; }
    std::vector<AudioDevice> inputs() const override { return {}; }
    std::expected<void, AudioError> setDefaultInput(const std::string&) override { return {}; }
    std::vector<AudioStreamInfo> playbackStreams() const override { return {}; }
    std::vector<AudioStreamInfo> recordingStreams() const override { return streams_; }
    std::expected<std::unique_ptr<RecordingStream>, AudioError> openRecording(const AudioInput&, AudioFormat,
                                                                              BlockHandler) override {
        return std::unexpected(AudioError{});
    }
    std::unique_ptr<AudioSubscription> events(AudioEventHandler) override { return nullptr; }
    std::expected<std::uint32_t, AudioError> loadModule(const std::string&, const std::string&) override { return 0; }
    std::expected<void, AudioError> unloadModule(std::uint32_t) override { return {}; }
    std::expected<std::vector<AudioModule>, AudioError> modules() override { return std::vector<AudioModule>{}; }

private:
    std::vector<AudioStreamInfo> streams_;
};

class NoMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

// The app around the controller: default preferences, no recording, no calendar; nudges counted.
struct Detection final : CallNudgeContext {
    Detection() { controller.context.set(*this); }
    CallDetectionPreferences preferences() const override { return {}; }
    bool isRecording() const override { return false; }
    bool isQuiet() const override { return false; }
    std::vector<CalendarEvent> calendarEvents() const override { return {}; }
    bool calendarCoversStart(const CalendarEvent&, Timestamp) const override { return false; }
    void deliver(const CallNudge&) override { ++delivered; }
    void clear(const UUID&) override {}
    ManualLoop loop;
    PosixFileSystem files;
    NoMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    ThirtyStreams sound;
    CallNudgeController controller{loop, std::make_unique<SoundServerCallActivitySource>(sound, ::getpid()), log};
    int delivered = 0;
};

void pollOverThirtyStreams(benchmark::State& state) {
    Detection detection;
    std::vector<double> polls;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        detection.loop.manualClock().advance(CallNudgeController::pollSeconds);
        detection.controller.poll();
        polls.push_back(bench::milliseconds(start) * 1000);
    }
    // The second poll confirms the call: from then on it was offered exactly once.
    if (state.iterations() >= 2 && detection.delivered != 1) state.SkipWithError("Zoom's call was not offered once");
    bench::keep(state, "polls", polls);
    bench::keptBound("Call detection: one poll over 30 recording streams p95", "polls", 0.95, 1000, "µs");
}
BENCHMARK(pollOverThirtyStreams)->Unit(benchmark::kMicrosecond)->Repetitions(20)->ComputeStatistics("p95", p95);

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Ten minutes of the loop on virtual time: the CPU it took, as a share of those ten minutes.
void tenMinutesOfPolls(benchmark::State& state) {
    double share = 0;
    std::vector<double> shares;
    for (auto _ : state) {
        Detection detection;
        detection.controller.start();
        const double before = cpuSeconds();
        detection.loop.advance(600);
        share = (cpuSeconds() - before) / 600;
        shares.push_back(share * 100);
    }
    state.counters["cpuSharePercent"] = share * 100;
    bench::keep(state, "cpu share", shares);
    bench::keptBound("Call detection: CPU over 10 minutes of polls with a call running, share of one core", "cpu share",
                     0.5, 0.1, "%");
}
BENCHMARK(tenMinutesOfPolls)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
