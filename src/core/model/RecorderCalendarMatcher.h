// Picks the calendar event that a capture received from a paired recorder device belongs to,
// or none when in doubt: the recorder import then copies the event onto the new meeting.
// Stateless functions: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"

#include <optional>
#include <span>
#include <string>

namespace nolt::RecorderCalendarMatcher {

// The identity under which overlapping events are merged: the same event seen through two
// calendars or accounts.
struct OverlapIdentity {
    std::string uid;
    std::string title;
    Timestamp start;
    Timestamp end;

    bool operator==(const OverlapIdentity&) const = default;
};

// The event of a capture that ran from `start` to `end`, among `events` (cancelled, declined
// and all-day events never count). With the iCalendar UID the recorder stamped on the
// capture: the only event with that UID when it is not an occurrence of a series, else the
// overlapping occurrence whose start is nearest the capture's (none when none overlaps).
// Without a UID, or when no event carries it: the event that covers at least half of the
// capture and clearly more than any other (by more than 0.001 of its length).
std::optional<CalendarEvent> match(const std::optional<std::string>& icalUID, Timestamp start, Timestamp end,
                                   std::span<const CalendarEvent> events);

}  // namespace nolt::RecorderCalendarMatcher
