// The result of one audio check: a record per recorded source (microphone first, then system
// audio, even when only the microphone was recorded) with what reached the capture and what
// was saved, and the run's disturbances (dropped buffers, a stream error, a route change).
// Each track is judged into one finding with recovery advice; the report passes when both
// tracks carried sound and nothing disturbed the check, and passes for the microphone alone
// when the call plays on another device. Plain values; every rule is evaluated anew on read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/capture/CapturePlan.h"
#include "core/model/AudioArtifact.h"
#include "platform/audio/AudioRoute.h"

namespace nolt {

struct CaptureDiagnosticTrack {
    // The cases in the order the rules test them.
    enum class Finding { noSamples, noRecording, levelUnavailable, silent, signal };

    // A level at least this high is audible.
    static constexpr double audibleLevel = 0.002;
    // A saved test this short or shorter counts as no recording.
    static constexpr double shortestRecording = 0.25;

    AudioArtifact::Source source;
    // Buffers of this source that reached the capture during the check.
    std::int64_t buffers = 0;
    // The highest level, linear (1.0 = full scale): measured from the file, else the capture's.
    std::optional<double> maxLevel;
    // The saved test recording, in the check's private folder.
    std::optional<std::filesystem::path> file;
    std::optional<double> durationSeconds;
    ResolvedSystemAudioEngine engine = ResolvedSystemAudioEngine::outputMonitor;

    Finding finding() const;
    // What to do about the finding; none for signal.
    std::optional<std::string> recovery() const;

    bool operator==(const CaptureDiagnosticTrack&) const = default;
};

// The case name of a finding ("noSamples", …), as the technical details write it.
std::string_view name(CaptureDiagnosticTrack::Finding finding);
// The finding as one sentence for the person ("No audio buffers reached Nolt.", …), as the
// check's report and the setup's track cards show it.
std::string_view sentence(CaptureDiagnosticTrack::Finding finding);

// Where the sound settings that fix system audio are, per engine, as advice and buttons name them.
std::string_view systemAudioSettingName(ResolvedSystemAudioEngine engine);

struct CaptureDiagnosticReport {
    std::vector<CaptureDiagnosticTrack> tracks;
    std::int64_t droppedBuffers = 0;
    std::optional<std::string> streamError;
    ResolvedSystemAudioEngine engine = ResolvedSystemAudioEngine::outputMonitor;
    std::optional<std::string> fallbackNotice;
    std::optional<AudioRoute> routeAtStart;
    std::optional<AudioRoute> routeAtEnd;
    bool routeChangedDuringCheck = false;

    // Exactly two tracks, both signal, and nothing disturbed the check.
    bool passed() const;
    // The first microphone track is signal and nothing disturbed the check.
    bool microphonePassed() const;
    // The route held, no stream error, no dropped buffer.
    bool undisturbed() const;
    // The first track of `source`, if any.
    const CaptureDiagnosticTrack* track(const AudioArtifact::Source& source) const;

    bool operator==(const CaptureDiagnosticReport&) const = default;
};

}  // namespace nolt
