// The app model's seven activity flags taken as one value, and every question the app asks of
// them: whether a recording or a meeting's work is busy, whether an action is blocked. Each
// question is written here once, with why it leaves the other flags out, so that a guard never
// open-codes its own subset. AppModel::activity() takes the value from the published fields;
// the detail pane's MeetingActivity extends it.
//
// The flags: a recording starts (startingID), runs, also while paused (activeID), or is being
// stopped and saved, which lasts through the processing that the stop starts (stoppingID); a
// meeting is processed, compared or given a title (busyID); a question about one meeting is
// answered (askingID); Find speakers runs (speakerAnalysisID); the audio check listens
// (diagnosticRunning). An identifier names a meeting only when present and equal to it.
//
// A plain value: any thread.
#pragma once

#include <optional>

#include "core/base/UUID.h"

namespace nolt {

struct AppActivity {
    std::optional<UUID> activeID;
    std::optional<UUID> startingID;
    std::optional<UUID> stoppingID;
    std::optional<UUID> busyID;
    std::optional<UUID> askingID;
    std::optional<UUID> speakerAnalysisID;
    bool diagnosticRunning = false;

    // `id` is present and names `meetingID`.
    static bool names(const std::optional<UUID>& id, const UUID& meetingID) { return id && *id == meetingID; }

    // --- Questions about any meeting ---------------------------------------------------------

    // A recording runs or is being started. One that is being stopped no longer counts: its
    // indicator and its calendar row are gone, and a start asked meanwhile meets
    // busyForNewRecording(), which says why it cannot record.
    bool recordingRuns() const { return activeID || startingID; }
    // A recording starts, runs or is being stopped: what "already recording" means. The audio
    // check is not a recording; the callers that must wait for it too ask busyForNewRecording().
    bool recordingBusy() const { return recordingRuns() || stoppingID; }
    // A new recording may not start: one recording at a time, and not while the audio check
    // holds the input. Other work on a meeting (busyID, a question, Find speakers) does not
    // hold a recording back; the processing a stop started does, through stoppingID.
    bool busyForNewRecording() const { return recordingBusy() || diagnosticRunning; }
    // A meeting records or is processed: what the speech models' preparation, the transcription
    // benchmark and a transcription retry wait for, as none may compete with a meeting for the
    // computer. Starting and stopping a recording are short; a question and Find speakers run
    // on engines of their own.
    bool meetingWorkRuns() const { return activeID || busyID; }
    // A recording starts, runs or stops, or a meeting is processed: the audio check and a title
    // request wait for it. A running check is the caller's own question (a check refuses a
    // second one itself), and a question or Find speakers neither records nor writes notes.
    bool meetingWorkBusy() const { return recordingBusy() || busyID; }
    // A question about a meeting may not start: one question at a time, and none while a
    // recording or a meeting's processing changes what it reads. Find speakers and the audio
    // check leave the notes and the transcript's words as they are.
    bool busyForQuestion() const { return meetingWorkBusy() || askingID; }
    // Find speakers may not start, and no speaker may be edited: one run at a time, and none
    // while a recording or a meeting's processing changes the transcript. A question only
    // reads it, and the audio check has nothing to do with it.
    bool speakerWorkBusy() const { return meetingWorkBusy() || speakerAnalysisID; }
    // AI work runs on a meeting (processing, a question, Find speakers): the "processing" that
    // an update waits for, apart from recording.
    bool meetingAIWorkRuns() const { return busyID || askingID || speakerAnalysisID; }
    // The window's one gate for meeting actions: any of the seven long operations runs,
    // whichever meeting it is for. Nothing else takes part (not an import, nor a backup).
    bool actionBlocked() const { return busyForNewRecording() || meetingAIWorkRuns(); }
    // The sound server's default input may not change: a starting recording is choosing its
    // sources, and a running audio check would fail. A running recording follows the change
    // and warns that the route changed.
    bool audioInputLocked() const { return startingID || diagnosticRunning; }

    // --- Questions about one meeting ---------------------------------------------------------

    bool isRecording(const UUID& meetingID) const { return names(activeID, meetingID); }
    // The meeting records, or its recording is being started or stopped.
    bool recordingBusy(const UUID& meetingID) const {
        return isRecording(meetingID) || names(startingID, meetingID) || names(stoppingID, meetingID);
    }
    // The meeting's recording shows: while it records and while its stop saves it. A starting
    // recording has nothing to show yet.
    bool recordingShown(const UUID& meetingID) const { return isRecording(meetingID) || names(stoppingID, meetingID); }
    // The meeting records or is processed: asked before its audio is removed (the consent
    // actions, the delete-audio item). A start or a stop under way is refused by the removal
    // itself, which reads the stored meeting's state and the retention's busy set.
    bool meetingWorkHolds(const UUID& meetingID) const { return isRecording(meetingID) || names(busyID, meetingID); }
    // The meeting's recording starts, runs or stops, or the meeting is processed: its audio may
    // not be removed by a consent action.
    bool meetingWorkBusy(const UUID& meetingID) const { return recordingBusy(meetingID) || names(busyID, meetingID); }

    bool operator==(const AppActivity&) const = default;
};

}  // namespace nolt
