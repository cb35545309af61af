/*
 * Connects the person's consent choices to the stored meeting, the player and the alerts. Changes
 * to a meeting go through edit, which looks it up by id in the store and asks for an immediate
 * save, while the consent rules themselves are applied by the MeetingConsent functions. Removing
 * and discarding are handed to the removal service, and what it returns is turned into a sentence
 * and shown as an alert.
 */
#include "app/guards/MeetingConsentActions.h"

#include <algorithm>

#include "app/guards/ConsentAlerts.h"
#include "core/retention/ConsentDisclosure.h"
#include "core/retention/MeetingConsent.h"

namespace nolt {

namespace {

constexpr double kBeforeMarker = 3;
constexpr double kAfterMarker = 15;

}  // namespace

std::string MeetingConsentActions::disclosureText(const UUID& meetingID) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    // A meeting that is gone still yields a disclosure, rendered with an empty title.
    return ConsentDisclosure::render(services_.preferences.preferences().get().messageTemplate,
                                     meeting ? meeting->title : std::string());
}

bool MeetingConsentActions::remindsToShare(const Meeting& meeting) const {
    return MeetingConsent::needsDisclosureReminder(meeting, services_.preferences.preferences().get().remindOnStart);
}

// The callers' lambdas borrow their arguments and locals by reference, so the change must run
// before modify returns and must not be kept for later.
void MeetingConsentActions::edit(const UUID& meetingID, const std::function<void(Meeting&)>& change) {
    services_.store.modify(meetingID, change, MeetingStore::SaveTiming::immediate);
}

void MeetingConsentActions::setStatus(const ConsentRecord::Status& status, const UUID& meetingID) {
    const Timestamp now = services_.clock.now();
    edit(meetingID, [&](Meeting& meeting) { MeetingConsent::setConsentStatus(meeting, status, now, std::nullopt); });
}

void MeetingConsentActions::setNote(std::string_view note, const UUID& meetingID) {
    edit(meetingID, [&](Meeting& meeting) { MeetingConsent::setConsentNote(meeting, note); });
}

void MeetingConsentActions::dismissDisclosureReminder(const UUID& meetingID) {
    const Timestamp now = services_.clock.now();
    edit(meetingID, [&](Meeting& meeting) { MeetingConsent::dismissDisclosureReminder(meeting, now); });
}

void MeetingConsentActions::markMoment(const UUID& meetingID) {
    const Timestamp now = services_.clock.now();
    edit(meetingID, [&](Meeting& meeting) { MeetingConsent::addConsentMarker(meeting, now); });
}

// With an offset of 10 the window runs from 7 to 25 seconds. With an offset of 1 the start is held
// at 0 and the end is 16, since the end counts from the mark and not from the start. The end is
// not limited to the recording's length here.
TranscriptSegment MeetingConsentActions::markerWindow(const ConsentMarker& marker, const AudioArtifact& recording,
                                                      double offset) {
    return TranscriptSegment{.id = UUID::derived("consentMarkerPlayback|" + marker.id.text()),
                             .audioArtifactID = recording.id,
                             .source = recording.source,
                             .startSeconds = std::max(0.0, offset - kBeforeMarker),
                             .endSeconds = offset + kAfterMarker,
                             .text = marker.label.value_or("")};
}

void MeetingConsentActions::playMarker(const ConsentMarker& marker, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const std::optional<MeetingConsent::MarkerPlayback> found =
        meeting ? MeetingConsent::consentMarkerPlayback(*meeting, marker) : std::nullopt;
    // A meeting that left the store and a mark with no recording to play both end here, with the
    // same alert.
    if (!found) {
        services_.alert.showAlert(std::string(ConsentAlerts::markerAudioUnavailable));
        return;
    }
    services_.savedAudio.playWindow(markerWindow(marker, found->artifact, found->seconds), meetingID);
}

void MeetingConsentActions::removeOtherParticipants(const UUID& meetingID) {
    // Checked before the player is stopped, so a refused request leaves any playback running.
    if (services_.work.meetingWorkHolds(meetingID)) {
        services_.alert.showAlert(std::string(ConsentRemoval::busy));
        return;
    }
    // No file about to be deleted may stay open in the player.
    services_.playback.stop();
    std::expected<ConsentRemovalReport, std::string> report =
        services_.removal.removeOtherParticipants(meetingID, services_.clock.now());
    // Only a refusal takes the failure sentence. A removal that could not delete some files still
    // returns a report, and those files are listed inside the success text.
    services_.alert.showAlert(report ? ConsentAlerts::removed(*report) : ConsentAlerts::removalFailed(report.error()));
}

void MeetingConsentActions::finishDiscardedRecording(const std::vector<AudioArtifact>& artifacts, const UUID& meetingID,
                                                     Timestamp sessionStartedAt) {
    // The alert appears whatever the outcome: an empty list selects the sentence saying everything
    // was deleted.
    const std::vector<std::string> failures =
        services_.removal.discardRecording(artifacts, meetingID, sessionStartedAt, services_.clock.now());
    services_.alert.showAlert(ConsentAlerts::discarded(failures));
}

}  // namespace nolt
