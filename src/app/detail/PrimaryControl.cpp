#include "app/detail/PrimaryControl.h"

#include "core/notes/EvidenceReview.h"
#include "core/notes/MeetingStatus.h"
#include "core/notes/NoteDocument.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

std::optional<std::string> progressOf(const Meeting& meeting, const MeetingActivity& activity) {
    const UUID& id = meeting.id;
    // A stop goes on to process what it saved: once that runs, the audio is finished.
    if (MeetingActivity::names(activity.stoppingID, id) && !MeetingActivity::names(activity.busyID, id)) {
        return "Finishing audio…";
    }
    if (MeetingActivity::names(activity.startingID, id)) return "Starting…";
    if (MeetingActivity::names(activity.busyID, id)) {
        // Nothing is written while the failed writer's question waits.
        return MeetingActivity::names(activity.writerQuestionID, id) ? "Waiting for your answer…" : "Creating notes…";
    }
    if (MeetingActivity::names(activity.askingID, id)) return "Answering…";
    if (MeetingActivity::names(activity.speakerAnalysisID, id)) return "Finding speakers…";
    return std::nullopt;
}

}  // namespace

std::string PrimaryControl::helpText(MeetingPrimaryAction action) {
    switch (action.value()) {
        case MeetingPrimaryAction::reviewClaims:
            return "Check each decision and action against the recording, one at a time";
        case MeetingPrimaryAction::copyRecap: return "Copy confirmed decisions, actions and notes as Markdown";
        default: return std::string(action.title());
    }
}

std::int64_t PrimaryControl::openKeyClaims(const Meeting& meeting, const std::vector<EvidenceClaim>& claims,
                                           AvailableAudio available) {
    std::int64_t open = 0;
    for (const EvidenceClaim& claim : claims) {
        if (claim.kind == EvidenceClaim::Kind::note || NoteDocument::isFlagged(claim)) continue;
        if (!EvidenceReview::isConfirmed(claim, meeting, available)) ++open;
    }
    return open;
}

MeetingPrimaryAction PrimaryControl::primaryAction(const Meeting& meeting, const MeetingActivity& activity,
                                                   const std::vector<EvidenceClaim>& claims, AvailableAudio available) {
    const bool recording = activity.isRecording(meeting.id);
    // Counting confirmations only matters for notes that are not blank.
    const bool hasNotes = !Whitespace::isBlank(meeting.enhancedNotes);
    const std::int64_t open = !recording && hasNotes ? openKeyClaims(meeting, claims, available) : 0;
    return MeetingStatus::primaryAction(meeting, recording, open);
}

bool PrimaryControl::canAsk(const Meeting& meeting, bool includeMaterialsInAI) {
    if (!meeting.transcriptSegments.empty()) return true;
    if (!Whitespace::isBlank(meeting.transcript())) return true;
    if (!Whitespace::isBlank(meeting.roughNotes)) return true;
    if (!includeMaterialsInAI) return false;
    for (const MeetingAttachment& attachment : meeting.attachments) {
        if (!attachment.contextText().empty()) return true;
    }
    return false;
}

PrimaryControl PrimaryControl::of(const Meeting& meeting, const MeetingActivity& activity,
                                  const std::vector<EvidenceClaim>& claims, AvailableAudio available,
                                  const std::optional<UUID>& recapCopiedID) {
    PrimaryControl control;
    control.progress = progressOf(meeting, activity);
    if (control.progress) return control;
    control.action = primaryAction(meeting, activity, claims, available);
    const bool copied =
        control.action == MeetingPrimaryAction::copyRecap && MeetingActivity::names(recapCopiedID, meeting.id);
    control.title = copied ? "Copied" : std::string(control.action.title());
    control.systemImage = copied ? "checkmark" : std::string(control.action.systemImage());
    control.help = helpText(control.action);
    const bool stops = control.action == MeetingPrimaryAction::stopRecording;
    control.tint = stops ? Tint::red : Tint::plum;
    control.enabled = stops || !activity.actionBlocked();
    return control;
}

}  // namespace nolt
