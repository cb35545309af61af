// The rules behind a meeting's brief and its in-app links: the calendar event rebuilt from the
// snapshot a meeting keeps of the event it was linked to, and the passage a link's time points
// at. Pure functions: any thread.
#pragma once

#include <optional>

#include "core/calendar/CalendarEvent.h"
#include "core/model/Meeting.h"

namespace nolt::MeetingLinks {

// How far past a passage's end a link's time still points at it.
inline constexpr double passageTolerance = 2;
// The length of an event whose snapshot kept no end.
inline constexpr double defaultEventSeconds = 1800;

// The meeting's calendar event; none without a snapshot.
std::optional<CalendarEvent> briefEvent(const Meeting& meeting);

// The last passage, in transcript order, whose meeting time s has s <= seconds <= s + its
// length + the tolerance.
std::optional<UUID> passageAt(const Meeting& meeting, double seconds);

}  // namespace nolt::MeetingLinks
