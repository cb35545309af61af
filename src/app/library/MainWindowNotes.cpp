// The actions the enhanced note view hands to the window: playing, confirming and exporting a
// statement's passage, and pointing the transcript at it.
#include "app/library/MainWindow.h"

namespace nolt {

EnhancedNote::Playback MainWindow::notePlayback(const UUID& meetingID) const {
    EnhancedNote::Playback playback;
    if (hooks_.playedPassages) playback.played = hooks_.playedPassages(meetingID);
    if (hooks_.playingPassage) playback.playing = hooks_.playingPassage();
    const MeetingStore& store = services_.store;
    const Hooks& hooks = hooks_;
    playback.hasAudio = [&store, &hooks, meetingID](const TranscriptSegment& passage) {
        const Meeting* meeting = store.meeting(meetingID);
        return meeting && hooks.hasSavedAudio && hooks.hasSavedAudio(passage, *meeting);
    };
    return playback;
}

void MainWindow::playPassage(const TranscriptSegment& passage, const UUID& meetingID) {
    if (hooks_.play) hooks_.play(passage, meetingID);
}

void MainWindow::confirmPassage(const EvidenceClaim& claim, const TranscriptSegment& passage, const UUID& meetingID) {
    if (!hooks_.playedPassages || !hooks_.playedPassages(meetingID).contains(passage.id)) return;
    if (hooks_.confirmEvidence && hooks_.confirmEvidence(claim.key, passage.id, meetingID)) {
        services_.state.selectedEvidenceClaimKey.set(std::nullopt);
    }
}

void MainWindow::chooseAnotherPassage(const EvidenceClaim& claim) {
    MainWindowState& state = services_.state;
    state.selectedEvidenceClaimKey.set(claim.key);
    state.transcriptQuery.set(claim.text);
    state.showRawTranscript.set(false);
    state.showTranscript.set(true);
}

void MainWindow::showSource(const TranscriptSegment& passage) {
    MainWindowState& state = services_.state;
    state.highlightedSegmentID.set(passage.id);
    state.transcriptQuery.set(passage.text);
    state.showRawTranscript.set(false);
    state.showTranscript.set(true);
}

void MainWindow::removeConfirmation(const EvidenceClaim& claim, const UUID& meetingID) {
    if (hooks_.removeEvidence) hooks_.removeEvidence(claim.key, meetingID);
}

void MainWindow::exportClip(const TranscriptSegment& passage, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (meeting && hooks_.exportClip) hooks_.exportClip(passage, *meeting, 2);
}

}  // namespace nolt
