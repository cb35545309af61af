// The audio check as the app runs it, from its start to its verdict: the production capture of
// both tracks through the check's session into its private folder, the eight seconds on the
// real clock, then the stop, the decoding of both test files for their levels and the report.
// Speech plays into the "room" sink (the microphone is its monitor) and a tone into "speakers"
// while it listens, so every run passes. Needs the sound server of
// tests/support/services/sound-server.sh (scripts/run-benchmarks.sh starts one). Reported:
// each run's seconds, and p95_s over the runs. Target: p95 under 9 s (the eight seconds plus
// under one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "app/capture/MemoryDefaults.h"
#include "app/capture/CaptureQueue.h"
#include "app/pipeline/AudioCheck.h"
#include "app/pipeline/CaptureCheckSession.h"
#include "app/pipeline/ProductionCapture.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/PosixFileSystem.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/SoundTools.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using test::play;

class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

constexpr const char* kMeasure = "Audio check: start to verdict p95";

void BM_AudioCheckStartToVerdict(benchmark::State& state) {
    auto system = PulseAudioSystem::connect();
    if (!system) {
        state.SkipWithError("no sound server: run under tests/support/services/sound-server.sh");
        bench::summaryRow(kMeasure, "failed", "", "", "at most 9 s", false);
        return;
    }
    SystemClock clock;
    PosixFileSystem files;
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    FFmpegAudioFileOpener opener{files};
    ThreadPool workers{2, "bench.check"};
    test::MemoryDefaults defaults;
    bench::ScratchFolder folder("nolt-check-bench");
    const fs::path speech = folder.path() / "speech.wav";
    test::run("espeak-ng", {"-w", speech.string(),
                            "This is the audio check. I keep talking into the microphone of this computer until the "
                            "eight seconds of the check have passed, and a little longer."});
    const fs::path tone = test::makeTone(folder.path(), "call", 440, 10.0);
    // The app's main thread: the check and its capture factory live on it.
    CaptureQueue main("bench.main", clock);
    AppModel::CaptureFactory captures;
    std::unique_ptr<AudioCheck> check;
    std::unique_ptr<TaskScope> scope;
    auto onMain = [&main](auto job) {
        std::promise<void> done;
        main.post([&] {
            job();
            done.set_value();
        });
        done.get_future().wait();
    };
    onMain([&] {
        captures = ProductionCapture::factory(*system.value(), log, files, opener, clock,
                                              {.callApplication = [] { return std::optional<AudioApplication>(); },
                                               .microphone = [] { return std::optional<std::string>(); }},
                                              std::string("bench"));
        check = std::make_unique<AudioCheck>(
            AudioCheck::Services{
                .loop = main,
                .files = files,
                .defaults = defaults,
                .clock = clock,
                .temporary = folder.path(),
                .busy = [] { return false; },
                .refreshRoute = [&system] { return system.value()->route(); },
                .makeSession = [&](const fs::path& directory) -> std::unique_ptr<AudioCheckSession> {
                    return std::make_unique<CaptureCheckSession>(
                        captures({.directory = directory,
                                  .meetingID = UUID(),
                                  .deviceID = "bench",
                                  .plan = CapturePlan::initial(ResolvedSystemAudioEngine::outputMonitor, false)}),
                        workers);
                },
                // The check's run never plays a track.
                .makePlayer = []() -> std::unique_ptr<AudioPlayer> { std::abort(); },
                .probe = AudioCheckTrackProbe::decoding(opener),
                .fingerprint = [] { return std::optional<std::string>(std::string(64, 'b')); }},
            std::nullopt);
        scope = std::make_unique<TaskScope>(main);
    });

    std::vector<double> seconds;
    bool allPassed = true;
    for (auto _ : state) {
        ChildProcess voice = play(speech, "room", "Voice");
        ChildProcess call = play(tone, "speakers", "Call");
        std::promise<bool> verdict;
        const auto begin = std::chrono::steady_clock::now();
        onMain([&] {
            scope->spawn([](AudioCheck& check, std::promise<bool>& verdict) -> Task<void> {
                co_await check.run();
                const auto& report = check.report.get();
                verdict.set_value(report && report->passed());
            }(*check, verdict));
        });
        allPassed = verdict.get_future().get() && allPassed;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        voice.terminate(std::chrono::seconds(2));
        call.terminate(std::chrono::seconds(2));
        onMain([&] { check->discard(); });
    }
    onMain([&] {
        scope.reset();
        check.reset();
    });
    if (!allPassed) state.SkipWithError("a check did not pass: its timing is not the path a person waits through");
    std::ranges::sort(seconds);
    const double p95 = seconds.empty() ? 0 : seconds[std::min(seconds.size() - 1, seconds.size() * 95 / 100)];
    if (!seconds.empty()) {
        state.counters["p50_s"] = seconds[seconds.size() / 2];
        state.counters["p95_s"] = p95;
        state.counters["worst_s"] = seconds.back();
    }
    // A run that did not pass is not the path a person waits through: its time is no figure.
    if (!seconds.empty() && allPassed) {
        bench::summaryBound(kMeasure, p95, 9, "s");
    } else {
        bench::summaryRow(kMeasure, "failed", "", "", "at most 9 s", false);
    }
}
BENCHMARK(BM_AudioCheckStartToVerdict)->Iterations(10)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace nolt
