// Whether a recording runs or a meeting is processed: what the speech models' preparation and
// the transcription benchmark ask before they start, as neither may compete with a meeting for
// the computer, and whether that work holds one meeting, which the consent actions ask before
// they remove audio from it. The app model answers it.
//
// Threads: main thread.
#pragma once

#include "core/base/UUID.h"

namespace nolt {

class MeetingWork {
public:
    virtual ~MeetingWork() = default;

    virtual bool meetingWorkRuns() const = 0;
    // The meeting records or is processed.
    virtual bool meetingWorkHolds(const UUID& meetingID) const = 0;
};

}  // namespace nolt
