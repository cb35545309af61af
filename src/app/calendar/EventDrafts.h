// The draft meeting of a calendar event: what the meeting preparation's "Open meeting draft"
// asks when no library meeting is linked to the event yet. The calendar's nudges answer it
// (MeetingNudges), finding an empty linked draft or making one.
//
// Threads: main thread.
#pragma once

#include "core/base/UUID.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

class EventDrafts {
public:
    virtual ~EventDrafts() = default;

    // The event's meeting, linked to it and selected.
    virtual UUID prepareNotes(const CalendarEvent& event) = 0;
};

}  // namespace nolt
