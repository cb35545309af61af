// Where the calendar center's reminders go, and what it asks before one: whether a recording
// runs (no start or follow-up reminder then), posting a start or follow-up reminder of an
// event, the recording an end reminder is about, and posting that end reminder. The calendar
// center asks it; the calendar's nudges answer it (MeetingNudges).
//
// Threads: main thread.
#pragma once

#include <optional>

#include "core/calendar/CalendarEvent.h"
#include "core/model/MeetingEndCandidate.h"

namespace nolt {

class CalendarNudgeDelivery {
public:
    virtual ~CalendarNudgeDelivery() = default;

    virtual bool isRecording() const = 0;
    virtual void deliverNudge(const CalendarEvent& event) = 0;
    virtual void deliverFollowUp(const CalendarEvent& event) = 0;
    virtual std::optional<MeetingEndCandidate> endCandidate() const = 0;
    virtual void deliverEndNudge(const MeetingEndCandidate& candidate) = 0;

    // What the center holds until the calendar's nudges answer: no recording, and reminders
    // that go nowhere.
    static CalendarNudgeDelivery& standIn();
};

}  // namespace nolt
