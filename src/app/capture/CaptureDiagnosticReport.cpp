#include "app/capture/CaptureDiagnosticReport.h"

#include <algorithm>

#include "app/capture/AudioRouteIdentity.h"

namespace nolt {

using Finding = CaptureDiagnosticTrack::Finding;

Finding CaptureDiagnosticTrack::finding() const {
    if (buffers == 0) return Finding::noSamples;
    if (!file || !durationSeconds || *durationSeconds <= shortestRecording) return Finding::noRecording;
    if (!maxLevel) return Finding::levelUnavailable;
    if (*maxLevel < audibleLevel) return Finding::silent;
    return Finding::signal;
}

std::string_view sentence(Finding finding) {
    switch (finding) {
        case Finding::noSamples: return "No audio buffers reached Nolt.";
        case Finding::noRecording: return "Audio arrived, but Nolt could not finish a playable recording.";
        case Finding::levelUnavailable: return "A recording was saved, but Nolt could not measure its level.";
        case Finding::silent: return "A recording was saved, but it is nearly silent.";
        case Finding::signal: return "Sound and a playable recording were captured. Play it to confirm the content.";
    }
    return "";
}

std::string_view systemAudioSettingName(ResolvedSystemAudioEngine engine) {
    return engine == ResolvedSystemAudioEngine::applicationAudio ? "the call app's playback stream"
                                                                 : "the output device's monitor";
}

std::optional<std::string> CaptureDiagnosticTrack::recovery() const {
    const bool microphone = source == AudioArtifact::Source::microphone;
    const bool system = source == AudioArtifact::Source::system;
    switch (finding()) {
        case Finding::noSamples:
            if (microphone) {
                return "Check that the sound server is running. Choose a working microphone in the sound settings "
                       "→ Input, then retry.";
            }
            if (system) {
                return "Check that Nolt can record " + std::string(systemAudioSettingName(engine)) +
                       ". Quit and reopen Nolt after restarting the sound server, play sound from another app, "
                       "then retry.";
            }
            return "Check the source audio and retry.";
        case Finding::noRecording:
            return "Check available disk space and retry. If this repeats, copy the technical details below.";
        case Finding::levelUnavailable:
            return "Play this track. If you hear the expected sound, recording may be working; retry the check to "
                   "confirm its level.";
        case Finding::silent:
            if (microphone) {
                return "Check the input level and mute control in the sound settings → Input. Speak during the next "
                       "test.";
            }
            if (system && engine == ResolvedSystemAudioEngine::applicationAudio) {
                return "If sound was playing, the call app is probably playing to another output: choose the same "
                       "output for it in the sound settings, then retry. Otherwise play audible sound from another "
                       "app and retry.";
            }
            if (system) {
                return "Play audible sound from another app. Check that the app and this computer's output are not "
                       "muted, then retry.";
            }
            return "Check the source audio and retry.";
        case Finding::signal: return std::nullopt;
    }
    return std::nullopt;
}

std::string_view name(Finding finding) {
    switch (finding) {
        case Finding::noSamples: return "noSamples";
        case Finding::noRecording: return "noRecording";
        case Finding::levelUnavailable: return "levelUnavailable";
        case Finding::silent: return "silent";
        case Finding::signal: return "signal";
    }
    return "signal";
}

bool CaptureDiagnosticReport::undisturbed() const {
    if (routeChangedDuringCheck) return false;
    if (routeAtStart && AudioRouteIdentity::of(routeAtStart) != AudioRouteIdentity::of(routeAtEnd)) return false;
    return !streamError && droppedBuffers == 0;
}

bool CaptureDiagnosticReport::passed() const {
    if (!undisturbed() || tracks.size() != 2) return false;
    return std::all_of(tracks.begin(), tracks.end(),
                       [](const CaptureDiagnosticTrack& track) { return track.finding() == Finding::signal; });
}

bool CaptureDiagnosticReport::microphonePassed() const {
    if (!undisturbed()) return false;
    const CaptureDiagnosticTrack* microphone = track(AudioArtifact::Source::microphone);
    return microphone && microphone->finding() == Finding::signal;
}

const CaptureDiagnosticTrack* CaptureDiagnosticReport::track(const AudioArtifact::Source& source) const {
    const auto found = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const CaptureDiagnosticTrack& track) { return track.source == source; });
    return found == tracks.end() ? nullptr : &*found;
}

}  // namespace nolt
