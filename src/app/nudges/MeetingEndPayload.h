// What an end-of-meeting notification carries back: the recording meeting and when the
// recording it was posted about started. A plain value.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

namespace nolt {

struct MeetingEndPayload {
    UUID meetingID;
    Timestamp recordingStarted;

    bool operator==(const MeetingEndPayload&) const = default;
};

}  // namespace nolt
