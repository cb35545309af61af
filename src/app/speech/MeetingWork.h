// Whether a recording runs or a meeting is processed: what the speech models' preparation and
// the transcription benchmark ask before they start, as neither may compete with a meeting for
// the computer. The app model answers it.
//
// Threads: main thread.
#pragma once

namespace nolt {

class MeetingWork {
public:
    virtual ~MeetingWork() = default;

    virtual bool meetingWorkRuns() const = 0;
};

}  // namespace nolt
