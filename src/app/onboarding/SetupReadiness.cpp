/*
 * Judges whether recording is proven, from the last report, a failed check or a stored receipt, in
 * that order. signalLevel() reduces a track to a usable level or to nothing, and verdict() turns
 * the levels into Ready or a list of failed sources. failedSource() reads that list back for the
 * screens.
 */
#include "app/onboarding/SetupReadiness.h"

#include <cmath>

namespace nolt::SetupReadiness {

namespace {

// The peak level of the first track of `source` when that track is signal. An unknown peak, or
// one that is not a number, is no level at all: the source then counts as failed, never as 0.
std::optional<double> signalLevel(const CaptureDiagnosticReport& report, const AudioArtifact::Source& source) {
    const CaptureDiagnosticTrack* track = report.track(source);
    if (!track || track->finding() != CaptureDiagnosticTrack::Finding::signal) return std::nullopt;
    if (!track->maxLevel || std::isnan(*track->maxLevel)) return std::nullopt;
    return track->maxLevel;
}

}  // namespace

Verdict verdict(const std::optional<CaptureDiagnosticReport>& report, bool failed,
                const std::optional<AudioCheckReceipt>& receipt, const std::optional<std::string>& fingerprint,
                const std::optional<AudioRouteIdentity>& route, MeetingCaptureMode mode) {
    using Source = AudioArtifact::Source;
    if (!report) {
        // A failed check outranks a receipt that is still valid. The list stays empty, as no
        // source was measured.
        if (failed) return NeedsAttention{};
        if (receipt && fingerprint && route && receipt->isValid(*fingerprint, route)) {
            return Ready{receipt->checkedAt, receipt->microphoneLevel, receipt->systemLevel};
        }
        return NotChecked{};
    }
    // The system track is not looked at in this mode: its level is given as 0, and only the
    // microphone can be named as failed.
    if (mode == MeetingCaptureMode::otherDevice) {
        const std::optional<double> microphone = signalLevel(*report, Source::microphone);
        if (report->microphonePassed() && microphone) return Ready{std::nullopt, *microphone, 0};
        return NeedsAttention{{Source::microphone}};
    }
    const std::optional<double> microphone = signalLevel(*report, Source::microphone);
    const std::optional<double> system = signalLevel(*report, Source::system);
    const double audible = CaptureDiagnosticTrack::audibleLevel;
    if (report->passed() && microphone && system && *microphone >= audible && *system >= audible) {
        return Ready{std::nullopt, *microphone, *system};
    }
    // Lists the sources without a usable level. Both levels can be known while the report did not
    // pass, and then the list is empty, so an empty list must not be read as success.
    NeedsAttention attention;
    if (!microphone) attention.failed.push_back(Source::microphone);
    if (!system) attention.failed.push_back(Source::system);
    return attention;
}

bool failedSource(const Verdict& verdict, const AudioArtifact::Source& source) {
    const NeedsAttention* attention = std::get_if<NeedsAttention>(&verdict);
    if (!attention) return false;
    for (const AudioArtifact::Source& failed : attention->failed) {
        if (failed == source) return true;
    }
    return false;
}

}  // namespace nolt::SetupReadiness
