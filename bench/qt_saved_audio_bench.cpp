// The saved-audio player on the real media player, run inside a sound server
// (tests/support/services/sound-server.sh bin/bench_qt_saved_audio_bench):
//   BM_PartBoundaryGap  a recording of two 0.6 s parts: the longest hole in its sound, which is
//                       where the second part takes over, as the speakers' sink played it
//                       (recorded from its monitor with parec) (target: p95 under 50 ms). Beside
//                       it, as figures without a target: how much shorter than 1.2 s the sound
//                       was (the media back end reports a part's end while its last tens of
//                       milliseconds are still queued at the sink, and stopping that player
//                       drops them), and the time from the first part's end to the first
//                       position past its start that the second part reports, which is the back
//                       end's report interval (it reports 100 ms after a start, then every 100 ms)
//   BM_Seek             a seek within a playing recording: from the request to the first position
//                       reported at the target (target: p95 under 150 ms)
// Each iteration is one measurement; p95 is reported as a counter. Run offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/base/qt/QtMainLoop.h"
#include "app/playback/SavedAudioPlayback.h"
#include "core/base/SystemClock.h"
#include "core/process/ChildProcess.h"
#include "platform/audio/qt/MediaAudioPlayer.h"
#include "platform/audio/qt/ProcessEnd.h"
#include "support/Summary.h"
#include "support/qt/SinkMonitor.h"

namespace {

using namespace nolt;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path tone(const std::string& name, double seconds) {
    const fs::path folder =
        fs::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / "saved-audio-bench";
    fs::create_directories(folder);
    const fs::path file = folder / name;
    if (!fs::exists(file)) {
        auto child = ChildProcess::spawn({.program = "sox",
                                          .arguments = {"-n", "-r", "44100", "-c", "1", file.string(), "synth",
                                                        std::to_string(seconds), "sine", "440"},
                                          .captureErrorOutput = false});
        if (child) (void)child->wait(std::chrono::minutes(1));
    }
    return file;
}

// The media player with the moments of its ends and position reports noted.
class TimedPlayer final : public AudioPlayer {
public:
    TimedPlayer() {
        inner_.ended = [this] {
            endedAt = Clock::now();
            if (ended) ended();
        };
        inner_.positionChanged = [this](double seconds) {
            reports.emplace_back(Clock::now(), seconds);
            if (positionChanged) positionChanged(seconds);
        };
    }
    Task<std::expected<double, AudioPlayerError>> load(std::filesystem::path path) override {
        return inner_.load(std::move(path));
    }
    void play(double from, std::optional<double> to) override {
        playedAt = Clock::now();
        inner_.play(from, to);
    }
    void pause() override { inner_.pause(); }
    void seek(double seconds) override { inner_.seek(seconds); }
    void setRate(double rate) override { inner_.setRate(rate); }
    double position() const override { return inner_.position(); }
    bool isPlaying() const override { return inner_.isPlaying(); }

    Clock::time_point endedAt;
    Clock::time_point playedAt;
    std::vector<std::pair<Clock::time_point, double>> reports;

private:
    MediaAudioPlayer inner_;
};

template <class Done>
bool spin(Done done, double seconds = 20) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The speakers' sink's monitor is recorded at 16 kHz.
constexpr int kMonitorRate = 16000;

// Of the sound between the first and the last sample above 1 % of full scale: how long it lasts
// and its longest run of samples below that, both in seconds. A sine crosses zero within a
// sample, so any longer run is a hole in the sound.
std::pair<double, double> soundAndLongestHole(const std::vector<std::int16_t>& samples) {
    constexpr int quiet = 328;
    auto loud = [](std::int16_t sample) { return std::abs(int(sample)) >= quiet; };
    const auto first = std::ranges::find_if(samples, loud);
    if (first == samples.end()) return {0, 0};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    std::size_t run = 0;
    std::size_t longest = 0;
    for (auto it = first; it < last; ++it) {
        run = loud(*it) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return {double(last - first) / kMonitorRate, double(longest) / kMonitorRate};
}

double p95(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[std::min(values.size() - 1, static_cast<std::size_t>(values.size() * 0.95))];
}

SavedAudioSource recording() { return {.meetingID = UUID::random(), .artifactID = UUID::random(), .title = "Tones"}; }

// One player for the whole run, as the app has.
struct Shared {
    SystemClock clock;
    QtMainLoop loop{clock};
    TimedPlayer player;
    SavedAudioPlayback playback{loop, player};
};
Shared& shared() {
    static Shared* made = new Shared;
    return *made;
}

void BM_PartBoundaryGap(benchmark::State& state) {
    TimedPlayer& player = shared().player;
    SavedAudioPlayback& playback = shared().playback;
    const fs::path first = tone("part-1.wav", 0.6);
    const fs::path second = tone("part-2.wav", 0.6);
    std::vector<double> holes;
    std::vector<double> reports;
    std::vector<double> shortfalls;
    for (auto _ : state) {
        playback.stop();
        player.reports.clear();
        test::SinkMonitor speakers("speakers", kMonitorRate, 10);
        if (!spin([&] { return speakers.started(); }, 10)) {
            state.SkipWithError("parec heard nothing from the speakers");
            break;
        }
        playback.play({first, second}, recording(), {0.6, 0.6});
        if (!spin([&] { return playback.position.get() > 0.65; })) {
            state.SkipWithError("the second part never reported a position");
            break;
        }
        // The second part's first position that has moved on from its start.
        const auto next = std::ranges::find_if(player.reports, [&](const auto& report) {
            return report.first > player.playedAt && report.first > player.endedAt && report.second > 0.005;
        });
        if (next == player.reports.end()) {
            state.SkipWithError("the second part never moved");
            break;
        }
        reports.push_back(std::chrono::duration<double, std::milli>(next->first - player.endedAt).count());
        spin([&] { return !playback.isPlaying.get(); });
        // The monitor delivers what the sink played a little later.
        spin(
            [&] {
                speakers.read();
                return false;
            },
            0.3);
        const auto [heard, hole] = soundAndLongestHole(speakers.samples());
        if (heard < 1.1) {
            state.SkipWithError("the speakers did not play both parts");
            break;
        }
        state.SetIterationTime(hole);
        holes.push_back(hole * 1000);
        shortfalls.push_back((1.2 - heard) * 1000);
    }
    state.counters["p95_ms"] = p95(holes);
    state.counters["report_p95_ms"] = p95(reports);
    state.counters["shortfall_p95_ms"] = p95(shortfalls);
    if (!holes.empty()) {
        bench::summaryBound("Saved audio: hole where a recording's next part takes over, p95", p95(holes), 50, "ms");
        bench::summaryFigure("Saved audio: first position the next part reports after the first ends, p95",
                             bench::figure(p95(reports), "ms"));
        bench::summaryFigure("Saved audio: sound of a two-part recording not heard at its boundary, p95",
                             bench::figure(p95(shortfalls), "ms"));
    }
}
BENCHMARK(BM_PartBoundaryGap)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Seek(benchmark::State& state) {
    TimedPlayer& player = shared().player;
    SavedAudioPlayback& playback = shared().playback;
    const fs::path file = tone("long.wav", 6);
    std::vector<double> seeks;
    for (auto _ : state) {
        playback.stop();
        playback.play({file}, recording());
        if (!spin([&] { return playback.isPlaying.get() && playback.position.get() > 0.2; })) {
            const std::string why =
                "the recording never played (at " + std::to_string(playback.position.get()) + " of " +
                std::to_string(playback.duration.get()) + ", " + playback.error.get().value_or("no error") +
                (playback.isLoading.get() ? ", opening" : "") + (playback.isPlaying.get() ? ", playing" : "") + ")";
            state.SkipWithError(why.c_str());
            break;
        }
        player.reports.clear();
        const auto asked = Clock::now();
        playback.seek(4.0);
        if (!spin(
                [&] { return std::ranges::any_of(player.reports, [](const auto& r) { return r.second >= 3.95; }); })) {
            state.SkipWithError("no position at the seek's target");
            break;
        }
        const auto landed = std::ranges::find_if(player.reports, [](const auto& r) { return r.second >= 3.95; });
        const double took = std::chrono::duration<double>(landed->first - asked).count();
        state.SetIterationTime(took);
        seeks.push_back(took * 1000);
    }
    playback.stop();
    state.counters["p95_ms"] = p95(seeks);
    if (!seeks.empty()) bench::summaryBound("Saved audio: seek in a playing recording, p95", p95(seeks), 150, "ms");
}
BENCHMARK(BM_Seek)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The app's media back end: Qt Multimedia's GStreamer one crashes making the player.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    {
        QCoreApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    nolt::endProcess(0);
}
