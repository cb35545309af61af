/*
 * Turns a meeting, its current activity and a few facts looked up by the caller into one value
 * that the pane can draw from. of() fills it in steps: the sizes, the notices, then either the
 * recording block or a capture receipt, and last the footer. notesChanged() stands apart from
 * that: it reads and writes the window's state when the AI notes text is replaced, and touches no
 * layout value.
 */
#include "app/detail/MeetingDetailLayout.h"

#include <algorithm>

#include "app/store/UnsavedMeetingText.h"
#include "core/model/ShownProvider.h"
#include "core/notes/EvidenceReview.h"

namespace nolt {

namespace {

// An empty optional equals none of the enumerators, so health without a warning gives false.
bool isSystemAudioWarning(std::optional<CaptureHealth::WarningKind> kind) {
    using Kind = CaptureHealth::WarningKind;
    return kind == Kind::systemMissing || kind == Kind::systemStalled || kind == Kind::systemSilent;
}

void recordingBlock(MeetingDetailLayout& layout, const Meeting& meeting, const MeetingActivity& activity,
                    const MeetingDetailLayout::Inputs& inputs) {
    const bool otherDevice = meeting.captureMode == MeetingCaptureMode::otherDevice;
    const std::optional<CaptureHealth>& health = activity.captureHealth;
    if (health && !otherDevice) {
        if (std::optional<std::string> problem = health->systemAudioProblem()) {
            layout.recordingNotices.push_back({std::move(*problem), "speaker.slash.fill"});
        }
    }
    if (activity.recordingRouteWarning) {
        layout.recordingNotices.push_back({*activity.recordingRouteWarning, "headphones.circle.fill"});
    }
    if (health) {
        std::optional<std::string> warning = health->bannerWarning();
        // Both conditions must hold to drop the banner: on another device a systemSilent warning
        // is left out, while a warning of a different kind still shows.
        if (warning && !(otherDevice && isSystemAudioWarning(health->warningKind()))) {
            layout.recordingNotices.push_back({std::move(*warning), "exclamationmark.triangle.fill"});
        }
        layout.recordingDetails = "Mic " + std::to_string(health->microphoneBuffers) + " · System " +
                                  std::to_string(health->systemBuffers) +
                                  " buffers received. Capture health is separate from live recognition; the saved "
                                  "transcript and notes are made after you stop.";
        // Sits inside the health check, so the fallback line never appears without the buffer
        // counts. A microphone-only recording leaves it out even when a fallback is set.
        if (!health->microphoneOnly && health->systemAudioFallback) {
            layout.fallbackDetail = *health->systemAudioFallback +
                                    " The recording is otherwise normal; check Recording setup after the call.";
        }
    }
    // Copied outside the health check, so the space warning shows even when there is no capture
    // health.
    layout.recordingSpace = inputs.recordingSpace;
}

}  // namespace

std::string MeetingDetailLayout::recordingCountText(std::int64_t count) {
    return "· " + std::to_string(count) + " recording" + (count == 1 ? "" : "s");
}

MeetingDetailLayout MeetingDetailLayout::of(const Meeting& meeting, const MeetingActivity& activity,
                                            const Inputs& inputs) {
    MeetingDetailLayout layout;
    // The sizes and the status bar follow isRecording(), the block further down follows
    // recordingShown(). The two can differ while a recording is being stopped, so one must not
    // stand in for the other.
    const bool active = activity.isRecording(meeting.id);
    layout.statusBarOnTop = active;
    layout.bandCap = active ? 120 : 200;
    layout.workingMinimumHeight = active ? 180 : 260;
    layout.storageError = inputs.storageError;
    if (inputs.saveFailure) layout.unsaved = UnsavedMeetingText::sentence(*inputs.saveFailure);
    layout.recoveryNotice = inputs.recoveryNotice;

    layout.showsRecordingBlock = activity.recordingShown(meeting.id);
    if (layout.showsRecordingBlock) {
        recordingBlock(layout, meeting, activity, inputs);
    } else if (!meeting.captureRuns.empty()) {
        // The last entry counts as the newest run; back() relies on the check that the list is not
        // empty.
        const CaptureRunSummary& run = meeting.captureRuns.back();
        layout.receipt = CaptureReceipt(run, meeting.captureMode);
        layout.receiptKey = run.id.text() + "-" + std::string(meeting.captureMode.text());
        layout.receiptEndedAt = run.endedAt;
    }

    layout.footerSymbol = inputs.saveFailure ? unsavedSymbol : savedSymbol;
    layout.footer.push_back(std::string(inputs.saveFailure ? UnsavedMeetingText::label : savedHere));
    layout.footer.push_back(recordingCountText(inputs.recordingCount));
    if (meeting.lastModel) {
        layout.footer.push_back("· " + std::string(shownProviderName(*meeting.lastModel)) + " / " +
                                meeting.lastModel->model);
    }
    // Needs both counts: 1200 and 300 give "· 1200 in / 300 out tokens", one count alone gives no
    // text.
    if (meeting.inputTokens && meeting.outputTokens) {
        layout.footer.push_back("· " + std::to_string(*meeting.inputTokens) + " in / " +
                                std::to_string(*meeting.outputTokens) + " out tokens");
    }
    return layout;
}

void MeetingDetailLayout::notesChanged(MainWindowState& window, const std::string& after) {
    // Cleared notes do not switch the pane, but they still drop the recap mark and the chosen
    // statement below.
    if (!after.empty() && window.notesPane.get() == MainWindowState::NotesPane::draft) {
        window.notesPane.set(MainWindowState::NotesPane::enhanced);
    }
    window.recapCopiedID.set(std::nullopt);
    // A reference into the window's state: its last read is in the comparison below, before set()
    // replaces the value. Without a choice the notes are not searched for claims.
    const std::optional<std::string>& chosen = window.selectedEvidenceClaimKey.get();
    if (!chosen) return;
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(after);
    if (std::ranges::none_of(claims, [&](const EvidenceClaim& claim) { return claim.key == *chosen; })) {
        window.selectedEvidenceClaimKey.set(std::nullopt);
    }
}

}  // namespace nolt
