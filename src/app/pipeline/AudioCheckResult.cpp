/*
 * Builds the report by reading each source's saved file through the probe and filling in from the
 * final health what the file cannot tell. The same track() serves both sources, so a source that
 * saved nothing still gets its entry with a buffer count. The route flag is passed through as the
 * caller gathered it, not worked out again from the two readings.
 */
#include "app/pipeline/AudioCheckResult.h"

#include <algorithm>

#include "app/capture/AudioRouteIdentity.h"

namespace nolt::AudioCheckResult {

namespace {

CaptureDiagnosticTrack track(const AudioArtifact::Source& source, const Inputs& inputs,
                             const AudioCheckTrackProbe& probe) {
    const bool microphone = source == AudioArtifact::Source::microphone;
    CaptureDiagnosticTrack result{.source = source, .engine = inputs.engine};
    result.buffers = microphone ? inputs.finalHealth.microphoneBuffers : inputs.finalHealth.systemBuffers;
    // Artifact paths are relative to the check's folder, so they are joined to it before probing.
    const auto artifact = std::ranges::find_if(
        inputs.artifacts, [&](const AudioArtifact& candidate) { return candidate.source == source; });
    std::optional<double> measured;
    if (artifact != inputs.artifacts.end()) {
        result.file = inputs.folder / artifact->relativePath;
        result.durationSeconds = probe.duration(*result.file);
        measured = probe.level(*result.file);
    }
    // Tests whether a level was measured, not its size: a silent file measured at 0.0 keeps 0.0
    // even if the live maximum was 0.4.
    result.maxLevel =
        measured ? measured : (microphone ? inputs.finalHealth.maxMicrophoneLevel : inputs.finalHealth.maxSystemLevel);
    return result;
}

}  // namespace

CaptureDiagnosticReport report(const Inputs& inputs, const AudioCheckTrackProbe& probe) {
    return CaptureDiagnosticReport{
        .tracks = {track(AudioArtifact::Source::microphone, inputs, probe),
                   track(AudioArtifact::Source::system, inputs, probe)},
        .droppedBuffers = inputs.finalHealth.droppedBuffers,
        .streamError = inputs.finalHealth.streamError,
        .engine = inputs.engine,
        .fallbackNotice = inputs.fallbackNotice,
        .routeAtStart = inputs.routeAtStart,
        .routeAtEnd = inputs.routeAtEnd,
        .routeChangedDuringCheck = inputs.routeChanged,
    };
}

bool routeChanged(const std::optional<AudioRoute>& start, const std::optional<AudioRoute>& now) {
    return AudioRouteIdentity::of(start) != AudioRouteIdentity::of(now);
}

}  // namespace nolt::AudioCheckResult
