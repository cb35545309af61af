// Turns what the calendars on this computer give of an occurrence into the one event form of
// every calendar source: attendees and the organizer, the user's own answer, a per-occurrence
// identifier for repeating events, the join link and the invitation's vocabulary.
// Pure functions; any thread.
#pragma once

#include "core/calendar/CalendarEvent.h"
#include "core/calendar/LocalCalendarEventSnapshot.h"

#include <string_view>

namespace nolt::LocalCalendarMapping {

// The account of this computer's calendars (its stored text, which calendar settings, meeting
// links and the keyring already hold), and its label.
inline constexpr std::string_view accountID = "eventKit:mac";
inline constexpr std::string_view accountLabel = "Calendars on this computer";

CalendarEvent event(const LocalCalendarEventSnapshot& snapshot);

// One participant as an attendee (not the organizer unless `isOrganizer`).
CalendarAttendee attendee(const LocalCalendarEventSnapshot::Participant& participant, bool isOrganizer);

}  // namespace nolt::LocalCalendarMapping
