// What the menu commands' titles and enabling rules read, taken from the app model, the meeting
// store (its selection, meetings and library backup or restore), the saved-audio player and the
// updater at one moment. Plain value.
#pragma once

namespace nolt {

struct CommandInputs {
    // The app model: a recording runs, is being stopped, is paused; a meeting records or is
    // processed (its meetingWorkRuns question).
    bool recording = false;
    bool stopping = false;
    bool recordingPaused = false;
    bool meetingWorkRuns = false;
    // The meeting store's selection.
    bool meetingSelected = false;
    bool selectedHasNotes = false;
    bool selectedHasTranscript = false;
    // The store holds a meeting that is not a demo.
    bool exportableMeetings = false;
    // The saved-audio player: something is loaded, plays, loads, or failed.
    bool playbackLoaded = false;
    bool playbackPlaying = false;
    bool playbackLoading = false;
    bool playbackFailed = false;
    // The updater: updates are off in this copy; the machinery allows a check now.
    bool updatesOff = true;
    bool canCheckForUpdates = false;
    // The meeting store: a library backup or restore runs.
    bool libraryOperation = false;

    bool operator==(const CommandInputs&) const = default;
};

}  // namespace nolt
