// What the recording setup redraws after a device change: the setup flow of the shown step with
// its header, device lines and footer, the audio check step with a report's cards, and the
// recording setup page with its rows, each built from the new route and read whole. The default
// input alternates between two devices, as a headset plugged in and out. Reported: the time of
// one refresh and its p95 in milliseconds (p95_ms). Target: p95 under 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/onboarding/AudioCheckStep.h"
#include "app/onboarding/RecordingSetupPage.h"
#include "app/onboarding/SetupFlow.h"
#include "support/Summary.h"

namespace nolt {
namespace {

using Source = AudioArtifact::Source;

// Builds a report with one track for each source; the two differ only in the source and in the
// file name made from its raw value, while buffers, level and duration are the same.
CaptureDiagnosticReport checkReport() {
    auto track = [](const Source& source) {
        return CaptureDiagnosticTrack{
            .source = source,
            .buffers = 800,
            .maxLevel = 0.2,
            .file = std::filesystem::path("/tmp/nolt-capture-test-x/" + source.rawValue + ".m4a"),
            .durationSeconds = 8.0};
    };
    return {.tracks = {track(Source::microphone), track(Source::system)}};
}

// Calls each text accessor once and adds up the lengths, so the result depends on every text and
// the work of making them is part of the measured refresh. The sum itself has no meaning beyond
// that.
std::size_t readFlow(const SetupFlow& flow) {
    std::size_t bytes = flow.counter().size() + flow.header().text.size() + flow.microphoneStatus().text.size() +
                        flow.microphoneNote().size() + flow.systemAudioStatus().text.size() +
                        flow.systemAudioNote().size() + flow.transcriptionLine().size();
    for (const SetupFlow::Button& button : flow.primaryButtons()) bytes += button.label.size();
    return bytes;
}

std::size_t readCheck(const AudioCheckStep& check) {
    // A missing run button counts as an empty label and adds nothing.
    std::size_t bytes = check.banner().text.size() + check.runButton().value_or("").size();
    for (const AudioCheckStep::Line& line : check.notices()) bytes += line.text.size();
    for (const AudioCheckStep::Card& card : check.cards()) bytes += card.finding.size() + card.title.size();
    return bytes;
}

std::size_t readPage(const RecordingSetupPage& page) {
    std::size_t bytes = page.subtitle().size() + page.microphoneLine().size() + page.playbackLine().size() +
                        page.routeAdvice().size() + page.checkDescription().size();
    for (const RecordingSetupPage::SourceRow& row : page.sourceRows()) bytes += row.status.size() + row.detail.size();
    for (const RecordingSetupPage::EngineRow& row : page.engineRows()) bytes += row.title.size();
    for (const RecordingSetupPage::FooterButton& button : page.footerButtons()) bytes += button.label.size();
    // The page may have no model status; it then adds nothing to the sum.
    if (const auto status = page.modelStatus()) bytes += status->text.size();
    return bytes;
}

void BM_SetupRefreshOnDeviceChange(benchmark::State& state) {
    // Both routes share this output device, so only the input differs from one turn to the next.
    const AudioRouteSnapshot::Device speakers{"alsa_output.pci-0000_00_1f.3.analog-stereo",
                                              "Built-in Audio Analog Stereo"};
    const std::vector<AudioRouteSnapshot> routes{
        {AudioRouteSnapshot::Device{"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
         speakers},
        {AudioRouteSnapshot::Device{"bluez_input.00_1B_66_AA_BB_CC.0", "Headset (AirPods Pro)"}, speakers},
    };
    // Made once before the loop, so that building the report stays out of the timed rounds.
    const CaptureDiagnosticReport report = checkReport();
    std::vector<double> milliseconds;
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // The counter picks the routes in turn: 0 gives the built-in microphone, 1 the headset, 2
        // the built-in one again. Two successive rounds therefore never see the same route.
        const AudioRouteSnapshot& route = routes[turn++ % routes.size()];
        // All three objects are built anew inside the timed part, so a round pays for construction
        // as well as for reading and nothing carries over from the previous route.
        const SetupFlow flow({.step = SetupStep::audioCheck,
                              .pendingRecording = true,
                              .soundServer = true,
                              .route = route,
                              .verdict = SetupReadiness::NotChecked{},
                              .transcriptionEngine = "the on-device recognizer on this computer"});
        const AudioCheckStep check({.report = report, .verdict = SetupReadiness::NotChecked{}});
        const RecordingSetupPage page({.soundServer = true,
                                       .route = route,
                                       .report = report,
                                       .pendingRecording = true,
                                       .transcription = ModelChoice(AIProvider::whisper, "v3")});
        // Handing the sum to the benchmark library keeps the compiler from dropping the reads as
        // unused.
        benchmark::DoNotOptimize(readFlow(flow) + readCheck(check) + readPage(page));
        // The elapsed time is computed before the vector takes it, so a reallocation here is not
        // counted in this round's sample.
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    // Comes before the sort below, which reorders the samples in place. The name given here is the
    // one the bound on the next line refers to.
    bench::keep(state, "setup redrawn", milliseconds);
    bench::keptBound("Recording setup redrawn after a device change, p95", "setup redrawn", 0.95, 5);
    std::ranges::sort(milliseconds);
    // With no samples, size() - 1 would wrap around to a huge unsigned value and the lookup would
    // read past the end, so the counter is then left out.
    if (!milliseconds.empty()) {
        // The index is rounded down: 200 samples give 190, the 191st smallest, and a single sample
        // gives 0.
        state.counters["p95_ms"] = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 95 / 100)];
    }
}
// No iteration count is set, so the library chooses it and may call the function several times;
// each call starts with an empty sample list and the first route.
BENCHMARK(BM_SetupRefreshOnDeviceChange);

}  // namespace
}  // namespace nolt
