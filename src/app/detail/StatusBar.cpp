/*
 * Derives the card from three sources: the workflow status, the app model's activity and, while
 * this meeting records, the published health snapshot. Whether this meeting is the one recording
 * is settled first, and that answer steers the symbol's colour, the live line, the audio check and
 * the pause button. The live line and the check exclude each other, since one needs an active
 * recording and the other needs none.
 */
#include "app/detail/StatusBar.h"

#include "core/capture/CaptureReceipt.h"
#include "core/notes/MeetingStatus.h"

namespace nolt {

namespace {

// `quiet` shares the caution colour with `starting`: silence is not reported as a failure, which
// only `notArriving` is.
StatusBar::TrackTint tintOf(CaptureHealth::TrackState state) {
    switch (state) {
        case CaptureHealth::TrackState::arriving: return StatusBar::TrackTint::good;
        case CaptureHealth::TrackState::starting:
        case CaptureHealth::TrackState::quiet: return StatusBar::TrackTint::caution;
        case CaptureHealth::TrackState::notArriving: return StatusBar::TrackTint::problem;
        case CaptureHealth::TrackState::notRecorded:
        case CaptureHealth::TrackState::paused: return StatusBar::TrackTint::idle;
    }
    // Reached only by a value outside the listed states. With no `default` in the switch, a
    // compiler that checks switches can point out a newly added state.
    return StatusBar::TrackTint::idle;
}

StatusBar::Track track(const CaptureHealth& health, const AudioArtifact::Source& source) {
    const CaptureHealth::TrackState state = health.trackState(source);
    return {CaptureReceipt::name(source), std::string(CaptureHealth::label(state)), tintOf(state),
            std::string(StatusBar::trackHelp)};
}

}  // namespace

StatusBar StatusBar::of(const Meeting& meeting, const MeetingActivity& activity, PrimaryControl primary, bool saved) {
    StatusBar bar;
    bar.status = WorkflowStatus::of(meeting, activity, saved);
    bar.primary = std::move(primary);
    const bool active = activity.isRecording(meeting.id);
    const bool otherDevice = meeting.captureMode == MeetingCaptureMode::otherDevice;
    // Activity is tested before the paused flag, so a pause belonging to another meeting's
    // recording leaves this symbol plum.
    bar.symbolTint = !active ? SymbolTint::plum : activity.recordingPaused ? SymbolTint::secondary : SymbolTint::red;

    // An active recording without a snapshot yet gets no time, tracks or note, while the pause
    // button below still appears.
    if (active && activity.captureHealth) {
        const CaptureHealth& health = *activity.captureHealth;
        // Every time here is the snapshot's own (else now), so the line advances with each one.
        bar.liveTime = health.isPaused() ? "Paused " + health.pausedText() : "Recording " + health.elapsedText();
        bar.tracks.push_back(track(health, AudioArtifact::Source::microphone));
        if (otherDevice) {
            bar.systemNote = std::string(systemQuietExpected);
        } else {
            bar.tracks.push_back(track(health, AudioArtifact::Source::system));
        }
    }

    const MeetingPhase phase = MeetingStatus::phase(meeting);
    // A meeting found to hold no speech can be checked again, unless its audio came with a
    // recorder capture.
    const bool checkable =
        phase == MeetingPhase::prepare || (phase == MeetingPhase::noSpeech && !meeting.recorderCapture.has_value());
    if (!active && !activity.hasAudioCheckReceipt && checkable) {
        bar.checkRecordingHelp = otherDevice ? "Check the microphone that will hear the meeting on your other device"
                                             : "Run a short test of your microphone and call audio";
    }
    // Only a stop of this very meeting hides the button.
    if (active && !MeetingActivity::names(activity.stoppingID, meeting.id)) {
        bar.pause = activity.recordingPaused
                        ? PauseControl{true, "Resume", "play.fill", "Resume recording in a new segment (Ctrl+Shift+P)"}
                        : PauseControl{false, "Pause", "pause.fill",
                                       "Pause recording; nothing is captured until you resume (Ctrl+Shift+P)"};
    }
    return bar;
}

}  // namespace nolt
