// Has a MeetingFileWatch look at a meeting's files now, as the detail pane's next question
// would, so a test shows the meeting as one already looked at.
//
// Header-only; the loop's thread, which the call runs (waiting in real time for the workers).
#pragma once

#include "app/store/MeetingFileWatch.h"
#include "core/async/ManualLoop.h"

namespace nolt::test {

// False when the look did not end within 30 seconds.
inline bool lookAtFiles(ManualLoop& loop, MeetingFileWatch& watch, const UUID& id) {
    bool looked = false;
    TaskScope scope(loop);
    scope.spawn([](MeetingFileWatch& files, UUID meetingID, bool& done) -> Task<void> {
        (void)co_await files.look(meetingID);
        done = true;
    }(watch, id, looked));
    return loop.runUntil([&] { return looked; }, 30);
}

}  // namespace nolt::test
