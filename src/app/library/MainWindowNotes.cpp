// The actions the enhanced note view hands to the window: playing, confirming and exporting a
// statement's passage, and pointing the transcript at it.
#include "app/library/MainWindow.h"

namespace nolt {

EnhancedNote::Playback MainWindow::notePlayback(const UUID& meetingID) const {
    EnhancedNote::Playback playback;
    playback.played = services_.playback.playedPassages(meetingID);
    playback.playing = services_.playback.playingPassage();
    const MeetingStore& store = services_.store;
    // The closure captures the store and the playback service by reference, so both must outlive
    // the returned value, but it copies the meeting ID because the parameter may be gone by the
    // time it runs. It looks the meeting up again on each call, so a meeting that has left the
    // store answers false.
    playback.hasAudio = [&store, &audio = services_.playback, meetingID](const TranscriptSegment& passage) {
        const Meeting* meeting = store.meeting(meetingID);
        return meeting && audio.hasSavedAudio(passage, *meeting);
    };
    return playback;
}

void MainWindow::playPassage(const TranscriptSegment& passage, const UUID& meetingID) {
    services_.playback.play(passage, meetingID);
}

void MainWindow::confirmPassage(const EvidenceClaim& claim, const TranscriptSegment& passage, const UUID& meetingID) {
    // The tray's button and the Return key both arrive here, so a passage missing from the played
    // set stays unconfirmed whichever way it was asked for.
    if (!services_.playback.playedPassages(meetingID).contains(passage.id)) return;
    if (services_.evidence.confirm(claim.key, passage.id, meetingID)) {
        // Cleared only after a successful confirmation; after a failed one the chosen statement
        // stays chosen.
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
    services_.evidence.remove(claim.key, meetingID);
}

void MainWindow::exportClip(const TranscriptSegment& passage, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    // Exports with 2 seconds of context; a meeting no longer in the store exports nothing.
    if (meeting) services_.evidence.exportClip(passage, *meeting, 2);
}

}  // namespace nolt
