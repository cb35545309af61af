// Told when the person deleted a meeting from the library window: the first run forgets it as
// one of its demo meetings. The library window tells it; the library window's parts answer it
// (LibraryWindow, through the onboarding).
//
// Threads: main thread.
#pragma once

#include "core/base/UUID.h"

namespace nolt {

class DeletedMeetingListener {
public:
    virtual ~DeletedMeetingListener() = default;

    virtual void meetingDeleted(const UUID& meetingID) = 0;
};

}  // namespace nolt
