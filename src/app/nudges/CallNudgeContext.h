// What the call nudge controller asks of the app around it: the person's call detection
// preferences, whether a recording runs, whether this app's notifications are off, the
// calendar's events and whether one of them covers a call's start; and where a nudge goes and
// is taken back. The controller asks it; the calendar's nudges answer it (MeetingNudges).
//
// Threads: main thread.
#pragma once

#include <vector>

#include "app/nudges/CallNudge.h"
#include "app/store/CallDetectionPreferences.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

class CallNudgeContext {
public:
    virtual ~CallNudgeContext() = default;

    virtual CallDetectionPreferences preferences() const = 0;
    virtual bool isRecording() const = 0;
    virtual bool isQuiet() const = 0;
    virtual std::vector<CalendarEvent> calendarEvents() const = 0;
    virtual bool calendarCoversStart(const CalendarEvent& event, Timestamp at) const = 0;
    virtual void deliver(const CallNudge& nudge) = 0;
    // The nudged call ended, notes started for it, or call detection was switched off.
    virtual void clear(const UUID& callID) = 0;

    // What the controller holds until the calendar's nudges answer: the default preferences,
    // no recording, no calendar, and nudges that go nowhere.
    static CallNudgeContext& standIn();
};

}  // namespace nolt
