// The audio check's judgement: the finding of each track in rule order, the advice per finding,
// source and engine, and the two pass rules with their gates.
#include <gtest/gtest.h>

#include "app/capture/CaptureDiagnosticReport.h"

namespace nolt {
namespace {

using Finding = CaptureDiagnosticTrack::Finding;
using Engine = ResolvedSystemAudioEngine;
const AudioArtifact::Source kMicTrack = AudioArtifact::Source::microphone;
const AudioArtifact::Source kSystemTrack = AudioArtifact::Source::system;

// A track that passes each rule, so its finding is signal. Tests break one property to reach
// another finding.
CaptureDiagnosticTrack good(AudioArtifact::Source source) {
    return CaptureDiagnosticTrack{.source = std::move(source),
                                  .buffers = 80,
                                  .maxLevel = 0.2,
                                  .file = "/private/check/track.m4a",
                                  .durationSeconds = 8.0};
}

// The name is built from the id, so "mic" is called "mic name". An empty id gives the name " name"
// but still means no device, because the id decides.
AudioRoute audioRoute(std::string input, std::string output) {
    return AudioRoute{.input = {.id = input, .name = input + " name"},
                      .output = {.id = output, .name = output + " name"}};
}

// The rules run in a fixed order: buffers, then file and duration, then the presence of a level,
// then its height. A track can break several at once, and the earliest one names the finding.
TEST(CaptureDiagnosticTrack, TheFirstMatchingRuleDecides) {
    struct Case {
        const char* what;
        std::int64_t buffers;
        std::optional<double> level;
        bool file;
        std::optional<double> duration;
        Finding finding;
    };
    // The third row lacks both duration and level and must give noRecording, since the recording
    // is judged before its level. The limits differ at their edges: a duration of exactly 0.25 s
    // is too short, while a level of exactly 0.002 is already signal.
    const Case cases[] = {
        {"no buffers, whatever was saved", 0, 0.5, true, 8.0, Finding::noSamples},
        {"no file", 5, 0.5, false, std::nullopt, Finding::noRecording},
        {"a file without a readable duration", 5, std::nullopt, true, std::nullopt, Finding::noRecording},
        {"0.25 s", 5, 0.5, true, 0.25, Finding::noRecording},
        {"0.26 s without a level", 5, std::nullopt, true, 0.26, Finding::levelUnavailable},
        {"0.0019", 5, 0.0019, true, 0.26, Finding::silent},
        {"exactly 0.002", 5, 0.002, true, 0.26, Finding::signal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureDiagnosticTrack track{
            .source = kMicTrack, .buffers = c.buffers, .maxLevel = c.level, .durationSeconds = c.duration};
        // The file is set separately so that rows without one leave the optional empty, which is
        // different from an empty path.
        if (c.file) track.file = "/private/check/mic.m4a";
        EXPECT_EQ(track.finding(), c.finding);
    }
    EXPECT_EQ(name(Finding::levelUnavailable), "levelUnavailable");
    EXPECT_EQ(sentence(Finding::levelUnavailable), "A recording was saved, but Nolt could not measure its level.");
}

// The engine changes the advice for a system track that has no samples or is silent. The rows for
// a failed recording or a missing level share one text across sources or engines, and a signal
// track gets no advice.
TEST(CaptureDiagnosticTrack, AdviceFollowsFindingSourceAndEngine) {
    struct Case {
        AudioArtifact::Source source;
        Finding finding;
        Engine engine;
        std::optional<std::string> advice;
    };
    const std::string disk = "Check available disk space and retry. If this repeats, copy the technical details below.";
    const std::string level =
        "Play this track. If you hear the expected sound, recording may be working; retry the "
        "check to confirm its level.";
    const Case cases[] = {
        {kMicTrack, Finding::noSamples, Engine::applicationAudio,
         "Check that the sound server is running. Choose a working microphone in the sound settings → Input, then retry."},
        {kSystemTrack, Finding::noSamples, Engine::outputMonitor,
         "Check that Nolt can record the output device's monitor. Quit and reopen Nolt after restarting the sound "
         "server, play sound from another app, then retry."},
        {kSystemTrack, Finding::noSamples, Engine::applicationAudio,
         "Check that Nolt can record the call app's playback stream. Quit and reopen Nolt after restarting the sound "
         "server, play sound from another app, then retry."},
        {AudioArtifact::Source::imported, Finding::noSamples, Engine::outputMonitor,
         "Check the source audio and retry."},
        {kSystemTrack, Finding::noRecording, Engine::applicationAudio, disk},
        {kMicTrack, Finding::levelUnavailable, Engine::outputMonitor, level},
        {kSystemTrack, Finding::levelUnavailable, Engine::applicationAudio, level},
        {kMicTrack, Finding::silent, Engine::outputMonitor,
         "Check the input level and mute control in the sound settings → Input. Speak during the next test."},
        {kSystemTrack, Finding::silent, Engine::applicationAudio,
         "If sound was playing, the call app is probably playing to another output: choose the same output for it in "
         "the sound settings, then retry. Otherwise play audible sound from another app and retry."},
        {kSystemTrack, Finding::silent, Engine::outputMonitor,
         "Play audible sound from another app. Check that the app and this computer's output are not muted, then retry."},
        {AudioArtifact::Source::imported, Finding::silent, Engine::applicationAudio,
         "Check the source audio and retry."},
        {kMicTrack, Finding::signal, Engine::applicationAudio, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.rawValue + " " + std::string(name(c.finding)));
        CaptureDiagnosticTrack track = good(c.source);
        track.engine = c.engine;
        // One changed property is enough for each finding, because the track otherwise passes.
        // Signal needs no change. For silent, 0.001 lies below the limit of 0.002 but is still a
        // measured level, so it is not levelUnavailable.
        if (c.finding == Finding::noSamples) track.buffers = 0;
        if (c.finding == Finding::noRecording) track.file.reset();
        if (c.finding == Finding::levelUnavailable) track.maxLevel.reset();
        if (c.finding == Finding::silent) track.maxLevel = 0.001;
        // Confirms that the setup reached the intended finding before the advice is compared.
        // Otherwise a changed threshold would look like wrong advice.
        ASSERT_EQ(track.finding(), c.finding);
        EXPECT_EQ(track.recovery(), c.advice);
    }
}

// passed() wants exactly two tracks, both with signal, and does not look at their sources.
// microphonePassed() wants a microphone track with signal and ignores the others. Dropped buffers,
// a stream error or a changed route fail both rules.
TEST(CaptureDiagnosticReport, PassRulesShareTheirGates) {
    struct Case {
        const char* what;
        CaptureDiagnosticReport report;
        bool passed;
        bool microphonePassed;
    };
    const CaptureDiagnosticReport both{.tracks = {good(kMicTrack), good(kSystemTrack)}};
    // Works on a copy of the good report, so one case's change does not leak into the next. The
    // parameter is auto because each lambda has a type of its own.
    auto with = [&](auto change) {
        CaptureDiagnosticReport report = both;
        change(report);
        return report;
    };
    const Case cases[] = {
        {"two signal tracks", both, true, true},
        {"microphone only: the system track has no buffers", with([](auto& r) { r.tracks[1].buffers = 0; }), false,
         true},
        {"three signal tracks", with([](auto& r) { r.tracks.push_back(good(kSystemTrack)); }), false, true},
        {"two signal tracks without a microphone track", with([](auto& r) {
             // Two system tracks satisfy the count and the signal rule, so the full check passes
             // while the microphone rule fails.
             r.tracks = {good(kSystemTrack), good(kSystemTrack)};
         }),
         true, false},
        {"one dropped buffer", with([](auto& r) { r.droppedBuffers = 1; }), false, false},
        {"a stream error", with([](auto& r) { r.streamError = "Stream ended"; }), false, false},
        {"the route changed and came back", with([](auto& r) {
             // Start and end are equal here, so the comparison alone would miss the change. The
             // flag fails the check by itself.
             r.routeChangedDuringCheck = true;
             r.routeAtStart = r.routeAtEnd = audioRoute("mic", "speakers");
         }),
         false, false},
        {"another output at the end", with([](auto& r) {
             r.routeAtStart = audioRoute("mic", "speakers");
             // The input is the same at both ends; a different output is enough to fail even the
             // microphone rule.
             r.routeAtEnd = audioRoute("mic", "headset");
         }),
         false, false},
        {"a renamed device is the same route", with([](auto& r) {
             r.routeAtStart = audioRoute("mic", "speakers");
             r.routeAtEnd = r.routeAtStart;
             // Routes are compared by identity, which holds the ids and not the names.
             r.routeAtEnd->output.name = "Renamed";
         }),
         true, true},
        {"no route at the start skips the route gate",
         with([](auto& r) { r.routeAtEnd = audioRoute("mic", "speakers"); }), true, true},
        {"no output at start and end: both identities absent",
         with([](auto& r) { r.routeAtStart = r.routeAtEnd = audioRoute("mic", ""); }), true, true},
        {"an output that appeared", with([](auto& r) {
             // Without an output id the start has no identity, while the end has one, so they
             // differ. In the case above both identities are absent, which counts as equal. An
             // absent route, unlike a route without an identity, skips the comparison.
             r.routeAtStart = audioRoute("mic", "");
             r.routeAtEnd = audioRoute("mic", "speakers");
         }),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.report.passed(), c.passed);
        EXPECT_EQ(c.report.microphonePassed(), c.microphonePassed);
    }
}

}  // namespace
}  // namespace nolt
