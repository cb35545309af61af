// One running recording of a meeting linked to a calendar event, as the stop-recording
// reminder rule judges it (MeetingReminderPolicy.h). In memory only. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <optional>

namespace nolt {

struct MeetingEndCandidate {
    UUID meetingID;
    // When the linked calendar event is scheduled to end.
    Timestamp scheduledEnd;
    // When the current capture started.
    Timestamp recordingStarted;
    // The last moment the capture heard sound; absent while nothing audible was heard.
    std::optional<Timestamp> lastAudibleAt;

    bool operator==(const MeetingEndCandidate&) const = default;
};

}  // namespace nolt
