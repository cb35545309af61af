// The sidecar's new records and the rules every reader and writer applies.
#include "handoff/CaptureSidecar.h"

#include "core/text/ConstantRegex.h"
#include "core/text/TimeZone.h"
#include "core/text/Whitespace.h"
#include "handoff/RecordingNames.h"

#include <cmath>
#include <set>

namespace nolt {

namespace {

using Case = CaptureSidecarError::Case;

// For refusals without details; those that carry a version, time zone or pause index are built
// where they occur.
std::unexpected<CaptureSidecarError> refuse(Case kind) { return std::unexpected(CaptureSidecarError::of(kind)); }

// Compiled on the first call and kept. "0001.aac" matches, "1.aac" does not.
const Regex& segmentNamePattern() {
    static const Regex pattern = constantRegex("^[0-9]{4}\\.aac$");
    return pattern;
}

// For all captions of a capture together. 64 captions of 4,000 one-byte characters take 256,000
// bytes and fit; with two-byte characters they would take 512,000 and be refused.
constexpr std::size_t kMaximumCaptionBytes = 262'144;

// E, the capture's end, as an upper bound: none while the capture runs.
bool notAfter(Timestamp time, const std::optional<Timestamp>& bound, double slack = 0) {
    return !bound || time <= *bound + slack;
}

// Dereferences `photos`, so the caller checks that it is present. An empty list is refused: a
// capture without photos leaves the member out.
[[nodiscard]] std::expected<void, CaptureSidecarError> validatePhotos(const CaptureSidecar& sidecar) {
    const std::vector<CapturePhoto>& photos = *sidecar.photos;
    std::set<UUID> ids;
    // Duplicate ids collapse in the set, so a set smaller than the list reveals them.
    for (const CapturePhoto& photo : photos) ids.insert(photo.id);
    if (sidecar.schemaVersion != 2 || sidecar.deviceKind != CaptureSidecar::DeviceKind::iphone || photos.empty() ||
        photos.size() > CapturePhoto::maximumCount || ids.size() != photos.size()) {
        return refuse(Case::invalidPhoto);
    }
    std::size_t captionBytes = 0;
    for (const CapturePhoto& photo : photos) captionBytes += photo.caption ? photo.caption->size() : 0;
    if (captionBytes > kMaximumCaptionBytes) {
        return refuse(Case::photoCaptionsTooLarge);
    }
    for (const CapturePhoto& photo : photos) {
        if (auto valid = photo.validate(); !valid) return valid;
        // One second of tolerance: a capture of 60 seconds accepts a photo at 61 but not at 61.5.
        // While the capture runs there is no upper limit.
        if (sidecar.endedAt && photo.at > (*sidecar.endedAt - sidecar.startedAt) + 1) {
            return refuse(Case::invalidPhoto);
        }
    }
    return {};
}

// Needs `segmentTimings` to be present; an empty list passes. The names in the set are views into
// the sidecar's strings, which stay unchanged meanwhile.
[[nodiscard]] std::expected<void, CaptureSidecarError> validateTimings(const CaptureSidecar& sidecar) {
    std::set<std::string_view> names;
    for (const auto& timing : *sidecar.segmentTimings) names.insert(timing.name);
    if (names.size() != sidecar.segmentTimings->size()) return refuse(Case::unsupportedAudio);
    for (const auto& timing : *sidecar.segmentTimings) {
        // Both ends get one second of tolerance. For a capture from 0 to 60, a segment that starts
        // at -1 and lasts 62 seconds ends at 61 and passes. A running capture limits only the
        // start.
        if (!segmentNamePattern().matchesWhole(timing.name) || !std::isfinite(timing.durationSeconds) ||
            !(timing.durationSeconds > 0) || timing.startedAt < sidecar.startedAt - 1 ||
            !notAfter(timing.startedAt + timing.durationSeconds, sidecar.endedAt, 1)) {
            return refuse(Case::unsupportedAudio);
        }
    }
    return {};
}

}  // namespace

// Members not set here keep their defaults, among them schema version 1, which commitPhoto()
// raises with the first photo.
CaptureSidecar CaptureSidecar::make(UUID captureId, DeviceKind deviceKind, std::string deviceName,
                                    std::string appVersion, Timestamp startedAt, std::string timezone,
                                    AudioDescription audio) {
    CaptureSidecar sidecar;
    sidecar.captureId = captureId;
    sidecar.deviceKind = deviceKind;
    sidecar.deviceName = std::move(deviceName);
    sidecar.appVersion = std::move(appVersion);
    sidecar.startedAt = startedAt;
    sidecar.timezone = std::move(timezone);
    sidecar.audio = std::move(audio);
    return sidecar;
}

// The order matters beyond the choice of error: endsBeforeStart is ruled out before the photos are
// checked, so the duration computed there is not negative.
std::expected<void, CaptureSidecarError> CaptureSidecar::validate() const {
    if (schemaVersion != 1 && schemaVersion != 2) {
        return std::unexpected(CaptureSidecarError{.kind = Case::unsupportedSchemaVersion, .version = schemaVersion});
    }
    if (Whitespace::isBlank(deviceName)) return refuse(Case::missingDeviceName);
    if (Whitespace::isBlank(appVersion)) return refuse(Case::missingAppVersion);
    // A title has to be in normalized form already; it is compared, not rewritten.
    if (recordingTitle && RecordingNames::normalize(*recordingTitle) != recordingTitle) {
        return refuse(Case::invalidRecordingTitle);
    }
    if (!TimeZone::named(timezone)) {
        return std::unexpected(CaptureSidecarError{.kind = Case::unknownTimezone, .detail = timezone});
    }
    if (endedAt && *endedAt < startedAt) return refuse(Case::endsBeforeStart);
    // Written as !(x > 0) so that a NaN sample rate is refused as well.
    if (audio.codec != "aac" || audio.channels != 1 || !(audio.sampleRate > 0) || audio.bitrate < 1) {
        return refuse(Case::unsupportedAudio);
    }
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        const Pause& pause = pauses[i];
        // No tolerance here, unlike for segments and photos: a pause must have a length above zero
        // and lie within the capture, though it may touch either end. The error carries the index
        // of the first bad pause.
        if (!(pause.from < pause.to) || pause.from < startedAt || !notAfter(pause.to, endedAt)) {
            return std::unexpected(CaptureSidecarError{.kind = Case::invalidPause, .index = i});
        }
    }
    if (segmentTimings) {
        if (auto valid = validateTimings(*this); !valid) return valid;
    }
    if (photos) {
        if (auto valid = validatePhotos(*this); !valid) return valid;
    }
    // An event whose start equals its end is accepted.
    if (calendar && (Whitespace::isBlank(calendar->icalUID) || calendar->start > calendar->end)) {
        return refuse(Case::invalidCalendarStamp);
    }
    // A record not yet received passes, as does one received at the very moment it was sent.
    if (handoff && handoff->receivedAt && *handoff->receivedAt < handoff->sentAt) {
        return refuse(Case::invalidHandoffRecord);
    }
    return {};
}

}  // namespace nolt
