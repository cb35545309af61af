// An invitee of a calendar event as the calendar sources deliver it: a name (trimmed, never
// empty when present), an e-mail address (trimmed and lower-cased, never empty when present),
// the answer to the invitation and three flags.
//
// A stand-in with exactly the fields the meeting's calendar rules read, until the calendar
// model gives it its real form (with its normalising construction and JSON form) in place.
// A plain value: any thread.
#pragma once

#include "core/calendar/CalendarResponse.h"

#include <optional>
#include <string>

namespace nolt {

struct CalendarAttendee {
    std::optional<std::string> name;
    std::optional<std::string> email;
    CalendarResponse response = CalendarResponse::unknown;
    bool isOrganizer = false;
    // The calendar's own user.
    bool isSelf = false;
    // A room or other resource, not a person.
    bool isResource = false;

    bool operator==(const CalendarAttendee&) const = default;
};

}  // namespace nolt
