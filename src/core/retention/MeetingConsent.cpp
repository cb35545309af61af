/*
 * Edits and queries the consent record held in a meeting. The setters go through `record`, which
 * creates the record on first use, while the queries and marker removal leave a meeting without
 * one as it is. Playback works apart from the record, matching a marker's creation time against
 * the start times of the meeting's audio.
 */
#include "core/retention/MeetingConsent.h"

#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>

namespace nolt::MeetingConsent {

namespace {

ConsentRecord& record(Meeting& meeting) {
    if (!meeting.consent) meeting.consent = ConsentRecord();
    return *meeting.consent;
}

std::optional<std::string> trimmedNote(std::string_view text) {
    std::string_view trimmed = Whitespace::trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace

ConsentRecord::Status consentStatus(const Meeting& meeting) {
    return meeting.consent ? meeting.consent->status : ConsentRecord::Status::notRecorded;
}

void setConsentStatus(Meeting& meeting, const ConsentRecord::Status& status, Timestamp at,
                      std::optional<std::string_view> note) {
    ConsentRecord& consent = record(meeting);
    // Setting the same status again keeps the first time: set at 10:00 and repeated at 10:05, it
    // stays 10:00. A status that has no time yet gets one even when it is unchanged.
    if (consent.status != status || !consent.statusChangedAt) {
        consent.status = status;
        consent.statusChangedAt = at;
    }
    if (note) consent.note = trimmedNote(*note);
}

void setConsentNote(Meeting& meeting, std::string_view text) { record(meeting).note = trimmedNote(text); }

ConsentMarker addConsentMarker(Meeting& meeting, Timestamp at, std::string_view label) {
    std::optional<double> seconds;
    // With a start at 100 s, a marker at 130 s gets 30; one at 90 s would give -10 and is held at
    // 0.
    if (meeting.startedAt) seconds = std::max(0.0, at - *meeting.startedAt);
    ConsentMarker marker(at, seconds, std::string(label));
    record(meeting).markers.push_back(marker);
    return marker;
}

void removeConsentMarker(Meeting& meeting, const UUID& id) {
    // Going through `record` here would create an empty record just to remove nothing from it.
    if (!meeting.consent) return;
    std::erase_if(meeting.consent->markers, [&](const ConsentMarker& marker) { return marker.id == id; });
}

bool needsDisclosureReminder(const Meeting& meeting, bool enabled) {
    return enabled && consentStatus(meeting) == ConsentRecord::Status::notRecorded &&
           !(meeting.consent && meeting.consent->reminderDismissedAt);
}

void dismissDisclosureReminder(Meeting& meeting, Timestamp at) { record(meeting).reminderDismissedAt = at; }

std::optional<MarkerPlayback> consentMarkerPlayback(const Meeting& meeting, const ConsentMarker& marker) {
    // The order is the preference: a microphone recording that fits wins over a system or imported
    // one.
    const std::array<const AudioArtifact::Source*, 3> sources{
        &AudioArtifact::Source::microphone, &AudioArtifact::Source::system, &AudioArtifact::Source::imported};
    for (const AudioArtifact::Source* source : sources) {
        const AudioArtifact* chosen = nullptr;
        for (const AudioArtifact& artifact : meeting.audio) {
            if (artifact.isRemoved() || artifact.source != *source || !artifact.recordedAt ||
                *artifact.recordedAt > marker.createdAt) {
                continue;
            }
            // The latest start wins; of equal starts the last in stored order.
            if (chosen == nullptr || *artifact.recordedAt >= *chosen->recordedAt) chosen = &artifact;
        }
        if (chosen == nullptr) continue;
        double seconds = marker.createdAt - *chosen->recordedAt;
        // A recording begun at 100 s and 60 s long accepts a moment at 161 s but not at 162 s; the
        // search then goes on to the next source, not to an earlier recording of this one. Without
        // a known duration any later moment is accepted, so `seconds` may lie past the real end.
        if (!chosen->durationSeconds || seconds <= *chosen->durationSeconds + 1) {
            return MarkerPlayback{*chosen, seconds};
        }
    }
    return std::nullopt;
}

}  // namespace nolt::MeetingConsent
