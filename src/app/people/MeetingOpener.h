// The ways from another window's list into a meeting of the main window: selecting it and
// showing its detail, with its enhanced notes beside a passage, or beside the passage at a
// moment of it. The person page, the project history, the follow-ups, the meeting preparation
// and the first run (its demo meeting) ask it; the main window answers it (MainWindow).
//
// Threads: main thread.
#pragma once

#include "core/base/UUID.h"

namespace nolt {

class MeetingOpener {
public:
    virtual ~MeetingOpener() = default;

    virtual void openMeeting(const UUID& meetingID) = 0;
    // Opens the meeting with its enhanced notes and the passage `segmentID` in view.
    virtual void openAtPassage(const UUID& meetingID, const UUID& segmentID) = 0;
    // As openAtPassage, with the passage spoken at `seconds` into the meeting; nothing for a
    // meeting no longer in the library.
    virtual void openAtMoment(const UUID& meetingID, double seconds) = 0;
};

}  // namespace nolt
