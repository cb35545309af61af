// What the meeting detail pane reads of the app model's published activity, taken together as
// one value: the seven activity flags with their questions (AppActivity: which meeting records,
// starts, stops, is processed, asked about or analysed for speakers, whether the audio check
// runs, and whether an action is blocked), the live health of the running recording, the audio
// check's receipt, the route warning, what the player plays and which materials are being read.
// The pane's rules are pure functions of a meeting and this value.
//
// A plain value: any thread.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/pipeline/AppActivity.h"
#include "core/base/UUID.h"
#include "core/capture/CaptureHealth.h"

namespace nolt {

struct MeetingActivity : AppActivity {
    // Processed, with the failed note writer's question open.
    std::optional<UUID> writerQuestionID;
    bool recordingPaused = false;
    std::optional<CaptureHealth> captureHealth;
    bool hasAudioCheckReceipt = false;
    std::optional<std::string> recordingRouteWarning;
    std::optional<UUID> playbackSegmentID;
    std::optional<UUID> playbackArtifactID;
    std::set<UUID> indexingAttachmentIDs;

    bool operator==(const MeetingActivity&) const = default;
};

}  // namespace nolt
