/*
 * Chooses the title, sentence and symbol of a meeting's status card by testing conditions from top
 * to bottom and returning at the first that holds. Live work comes first, taken from the activity
 * and matched against the meeting's id; after it come the meeting's stored error, its audio and
 * its phase. The two helpers above the chooser pick the longer sentences for a running recording
 * and for a failure. Nothing is kept between calls, so the order of the tests is the whole logic,
 * and moving one changes which card wins.
 */
#include "app/detail/WorkflowStatus.h"

#include "app/pipeline/SavedWorkClaim.h"
#include "core/notes/MeetingStatus.h"
#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

// The other-device case is tested first, so a microphone-only capture there gets the other-device
// sentence, not the one about missing system audio. Without capture health the last sentence is
// used.
std::string recordingDetail(const Meeting& meeting, const MeetingActivity& activity) {
    if (meeting.captureMode == MeetingCaptureMode::otherDevice) {
        return "This computer's microphone may hear everyone. Add notes here while the meeting plays on your other "
               "device.";
    }
    if (activity.captureHealth && activity.captureHealth->microphoneOnly) {
        return "Recording this computer's microphone only. System audio is unavailable for this recording.";
    }
    return "Keep your own notes here. Nolt saves microphone and system audio separately.";
}

std::string failureDetail(const Meeting& meeting, const std::string& error) {
    // The search text must stay lower case because the error is folded before the search: "No
    // Speech found" becomes "no speech found" and matches at 0. An error without that phrase is
    // shown word for word.
    if (CaseMapping::caseFolded(error).find("no speech") == std::string::npos) return error;
    if (MeetingStatus::hasSourceMaterial(meeting)) {
        return "Some speech or notes are saved. Play the unprocessed tracks, then choose Process audio to finish the "
               "note.";
    }
    return "No speech was detected. Play the saved tracks, then retry transcription if they contain speech.";
}

}  // namespace

WorkflowStatus WorkflowStatus::of(const Meeting& meeting, const MeetingActivity& activity, bool saved) {
    const bool otherDevice = meeting.captureMode == MeetingCaptureMode::otherDevice;
    // The paused flag is read inside this test because it carries no meeting id; outside it, a
    // pause would show on other meetings too.
    if (activity.isRecording(meeting.id)) {
        if (activity.recordingPaused) {
            return {"Recording paused",
                    "Nothing is being captured. Resume to continue in a new segment; the transcript will show the "
                    "pause.",
                    "pause.circle.fill"};
        }
        return {"Recording in progress", recordingDetail(meeting, activity), "record.circle.fill"};
    }
    if (MeetingActivity::names(activity.writerQuestionID, meeting.id)) {
        const std::string_view detail =
            "Choose how to go on in Nolt's question. Your transcript and rough notes are saved.";
        // This is the one branch that reads `saved`. With false, the sentence passes through
        // SavedWorkClaim before it is shown.
        return {"Notes weren't written", saved ? std::string(detail) : SavedWorkClaim::withdrawn(detail),
                "exclamationmark.triangle.fill"};
    }
    if (MeetingActivity::names(activity.busyID, meeting.id)) {
        // The symbol is a string_view, which does not convert to std::string implicitly, hence the
        // explicit construction.
        return {"Creating your note",
                "Nolt is transcribing new audio and shaping the note. Your draft stays available.",
                std::string(threeStars)};
    }
    if (MeetingActivity::names(activity.speakerAnalysisID, meeting.id)) {
        return {"Finding speakers",
                otherDevice
                    ? "Nolt is separating voices in the microphone recording. Check each suggested speaker "
                      "against the audio."
                    : "Nolt is separating voices in call audio on this computer. Name each speaker once and every "
                      "passage follows.",
                "person.wave.2"};
    }
    // Tested after the live work, so a meeting that still carries an old error shows "Creating
    // your note" while it is processed again. It also goes before the audio test: a meeting with
    // both an error and untranscribed audio shows the error.
    if (meeting.error) {
        return {"This meeting needs attention", failureDetail(meeting, *meeting.error),
                "exclamationmark.triangle.fill"};
    }
    if (std::optional<std::string> note = MeetingStatus::noSpeechNote(meeting)) {
        return {"No speech detected", std::move(*note), "waveform.slash"};
    }
    if (MeetingStatus::hasUntranscribedAudio(meeting)) {
        if (meeting.recorderCapture.has_value()) {
            return {"Recording received on this computer",
                    "Listen in Transcript & audio, or choose Process audio to create your note. Then review decisions "
                    "and actions against the recording.",
                    "waveform"};
        }
        return {"Audio saved and ready", "Transcribe the recording, then check the note against the source.",
                "waveform"};
    }
    // Phases other than review and write have no card of their own and fall through to the audio
    // check and the ready card.
    const MeetingPhase phase = MeetingStatus::phase(meeting);
    if (phase == MeetingPhase::review) {
        return {"Review and share", "Click a line in the note to hear where it came from, then confirm it.",
                "checkmark.circle"};
    }
    if (phase == MeetingPhase::write) {
        return {"Your source material is ready", "Create a structured note from your draft and transcript.",
                "text.alignleft"};
    }
    // The receipt belongs to the activity, not to the meeting, so a missing one is mentioned only
    // when no earlier rule has anything to say about this meeting.
    if (!activity.hasAudioCheckReceipt) {
        return {"Check recording before your next call",
                otherDevice
                    ? "Check that the selected microphone of this computer can hear the meeting on your other device."
                    : "A short test confirms your microphone and call audio both reach Nolt.",
                "checkmark.shield"};
    }
    return {"Ready for the conversation",
            "Start recording, or import audio you already have. Jot important details as you go.",
            "bubble.left.and.waveform.bubble.right"};
}

}  // namespace nolt
