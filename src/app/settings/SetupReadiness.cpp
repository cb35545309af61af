/*
 * Reduces the audio check's report, or failing that the stored receipt, to one verdict through
 * early returns. The first branch handles the case without a report; after it the report is known
 * to exist, and the capture mode picks whether the microphone alone or both sources must have
 * given signal.
 */
#include "app/settings/SetupReadiness.h"

namespace nolt::SetupReadiness {

namespace {

// A level counts as signal at 0.002 or more; a level that is not a number never does.
bool audible(double level) { return level >= CaptureDiagnosticTrack::audibleLevel; }

// The peak of the first track of `source` when that track found signal and knows its peak.
std::optional<double> signalLevel(const CaptureDiagnosticReport& report, const AudioArtifact::Source& source) {
    // An empty answer covers a missing track, a finding other than signal, and an unknown peak;
    // the caller treats the three alike.
    const CaptureDiagnosticTrack* track = report.track(source);
    if (!track || track->finding() != CaptureDiagnosticTrack::Finding::signal) return std::nullopt;
    return track->maxLevel;
}

}  // namespace

Verdict verdict(const std::optional<CaptureDiagnosticReport>& report, bool failed,
                const std::optional<AudioCheckReceipt>& receipt, const std::optional<std::string>& fingerprint,
                const std::optional<AudioRouteIdentity>& route, MeetingCaptureMode captureMode) {
    using Source = AudioArtifact::Source;
    if (!report) {
        if (failed) return NeedsAttention{};
        // The order guards the dereferences: the receipt and the fingerprint must both exist
        // before isValid() is asked.
        if (!receipt || !fingerprint || !receipt->isValid(*fingerprint, route)) return NotChecked{};
        return Ready{receipt->checkedAt, receipt->microphoneLevel, receipt->systemLevel};
    }
    // In this mode the system track is not looked at, and its level is given as 0.
    if (captureMode == MeetingCaptureMode::otherDevice) {
        const CaptureDiagnosticTrack* microphone = report->track(Source::microphone);
        if (report->microphonePassed() && microphone && microphone->maxLevel) {
            return Ready{std::nullopt, *microphone->maxLevel, 0};
        }
        return NeedsAttention{{Source::microphone}};
    }
    const std::optional<double> microphone = signalLevel(*report, Source::microphone);
    const std::optional<double> system = signalLevel(*report, Source::system);
    if (report->passed() && microphone && system && audible(*microphone) && audible(*system)) {
        return Ready{std::nullopt, *microphone, *system};
    }
    // Sources are listed for a missing level, not a low one, so the list stays empty when both
    // peaks are known but the report did not pass.
    NeedsAttention attention;
    if (!microphone) attention.failedSources.push_back(Source::microphone);
    if (!system) attention.failedSources.push_back(Source::system);
    return attention;
}

}  // namespace nolt::SetupReadiness
