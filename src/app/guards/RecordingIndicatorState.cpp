/*
 * Reduces the capture's state to the pill's mode, title and problem text. of() decides by early
 * returns: the preference first, then recording ahead of the audio check, then paused ahead of
 * running. It asks problemOf() only while a meeting records.
 */
#include "app/guards/RecordingIndicatorState.h"

#include "core/capture/CaptureReceipt.h"

namespace nolt {

std::optional<std::string> RecordingIndicatorState::problemOf(const CaptureHealth& health) {
    using Track = CaptureHealth::TrackState;
    // The first match wins, so one text shows even when several troubles hold at once.
    if (health.streamError) return "Capture problem";
    if (health.droppedBuffers >= 1) return "Some audio not saved";
    if (health.trackState(AudioArtifact::Source::microphone) == Track::notArriving) return "Microphone not arriving";
    const Track system = health.trackState(AudioArtifact::Source::system);
    if (system == Track::notRecorded) return "System audio not recorded";
    if (system == Track::notArriving) return "System audio not arriving";
    return std::nullopt;
}

RecordingIndicatorState RecordingIndicatorState::of(const Inputs& inputs) {
    if (!inputs.showIndicator) return {};
    if (!inputs.recording) {
        if (!inputs.audioCheckRunning) return {};
        return {Mode::audioCheck, "Audio check \u00b7 " + std::to_string(inputs.audioCheckSecondsRemaining) + "s left",
                std::nullopt};
    }
    const std::optional<CaptureHealth>& health = inputs.health;
    // Stands in for the clock until a health value exists, so the title then reads as zero with no
    // problem.
    const std::string zero = CaptureReceipt::clock(0);
    std::optional<std::string> problem = health ? problemOf(*health) : std::nullopt;
    if (inputs.paused) {
        return {Mode::paused, "Paused " + (health ? health->pausedText() : zero), std::move(problem)};
    }
    return {Mode::recording, "Recording " + (health ? health->elapsedText() : zero), std::move(problem)};
}

}  // namespace nolt
