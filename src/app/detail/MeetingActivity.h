// What the meeting detail pane reads of the app model's published activity, taken together as
// one value: which meeting records, starts, stops, is processed, asked about or analysed for
// speakers, whether the audio check runs, the live health of the running recording, the audio
// check's receipt, the route warning, what the player plays and which materials are being read.
// The pane's rules are pure functions of a meeting and this value.
//
// An identifier names a meeting only when it is present and equal to the meeting's identifier.
// actionBlocked() is the window's one gate for meeting actions: true while any of the seven
// long operations runs, whichever meeting it is for.
//
// A plain value: any thread.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "core/base/UUID.h"
#include "core/capture/CaptureHealth.h"

namespace nolt {

struct MeetingActivity {
    std::optional<UUID> activeID;
    std::optional<UUID> startingID;
    std::optional<UUID> stoppingID;
    std::optional<UUID> busyID;
    // Processed, with the failed note writer's question open.
    std::optional<UUID> writerQuestionID;
    std::optional<UUID> askingID;
    std::optional<UUID> speakerAnalysisID;
    bool diagnosticRunning = false;
    bool recordingPaused = false;
    std::optional<CaptureHealth> captureHealth;
    bool hasAudioCheckReceipt = false;
    std::optional<std::string> recordingRouteWarning;
    std::optional<UUID> playbackSegmentID;
    std::optional<UUID> playbackArtifactID;
    std::set<UUID> indexingAttachmentIDs;

    // `id` is present and names `meetingID`.
    static bool names(const std::optional<UUID>& id, const UUID& meetingID) { return id && *id == meetingID; }

    bool isRecording(const UUID& meetingID) const { return names(activeID, meetingID); }
    // The meeting records, or its recording is being started or stopped.
    bool recordingBusy(const UUID& meetingID) const {
        return names(activeID, meetingID) || names(startingID, meetingID) || names(stoppingID, meetingID);
    }
    bool actionBlocked() const {
        return activeID || busyID || startingID || stoppingID || askingID || diagnosticRunning || speakerAnalysisID;
    }

    bool operator==(const MeetingActivity&) const = default;
};

}  // namespace nolt
