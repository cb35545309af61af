/*
 * Moves the sheet between waiting and closed by setting published fields, and writes a changed
 * mode straight to the waiting meeting. The meeting is held only as an ID, so it is looked up in
 * the store again when needed.
 */
#include "app/pipeline/RecordingSetup.h"

namespace nolt {

// tasks_ takes the loop from the member services_, since the parameter has been moved from;
// services_ must stay declared before tasks_.
RecordingSetup::RecordingSetup(Services services, MeetingCaptureMode initialMode)
    : captureMode(initialMode), services_(std::move(services)), tasks_(services_.loop) {}

void RecordingSetup::open(const UUID& meetingID) {
    pendingID.set(meetingID);
    showing.set(true);
}

void RecordingSetup::showStartFailure(const UUID& meetingID, std::string_view reason) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    captureMode.set(meeting ? meeting->captureMode : MeetingCaptureMode::macCall);
    error.set(std::string(startFailedLead) + std::string(reason));
    open(meetingID);
}

void RecordingSetup::changeCaptureMode(MeetingCaptureMode mode) {
    captureMode.set(mode);
    if (const std::optional<UUID> waiting = pendingID.get()) {
        services_.store.modify(
            *waiting, [mode](Meeting& meeting) { meeting.captureMode = mode; }, MeetingStore::SaveTiming::immediate);
    }
}

void RecordingSetup::finish(bool startPending, bool rememberChoice) {
    services_.defaults.set(seenKey, true);
    if (rememberChoice) services_.rememberChoice(captureMode.get());
    // Copied before pendingID is cleared, because the start below still needs the ID.
    const std::optional<UUID> waiting = pendingID.get();
    pendingID.set(std::nullopt);
    error.set(std::nullopt);
    notice.set(std::nullopt);
    showing.set(false);
    if (startPending && waiting) tasks_.spawn(services_.start(*waiting));
}

}  // namespace nolt
