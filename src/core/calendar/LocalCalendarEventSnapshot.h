// What the calendars on this computer give of one occurrence of an event, copied out of the
// calendar files before it becomes a CalendarEvent (LocalCalendarMapping::event). The participant
// status and kind keep the calendar store's raw values, so the mapping's tables stay in one place.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct LocalCalendarEventSnapshot {
    struct Participant {
        enum class Kind { person, room, resource, group, unknown };
        // Raw participant types: 0 unknown, 1 person, 2 room, 3 resource, 4 group.
        static Kind kindFromRaw(int raw);

        std::optional<std::string> name;
        // Normally a "mailto:" address.
        std::optional<std::string> url;
        // Raw participant status: 0 unknown, 1 pending, 2 accepted, 3 declined, 4 tentative,
        // 5 delegated, 6 completed, 7 in process.
        int status = 0;
        bool isCurrentUser = false;
        Kind kind = Kind::unknown;
        bool operator==(const Participant&) const = default;
    };

    // Shared by every occurrence of a repeating event.
    std::string itemID;
    // Empty when the event has no calendar.
    std::string calendarID;
    std::optional<std::string> calendarName;
    std::optional<std::string> title;
    Timestamp start;
    Timestamp end;
    bool isAllDay = false;
    bool isCancelled = false;
    bool isRecurring = false;
    std::optional<std::string> url;
    std::optional<std::string> location;
    std::optional<std::string> notes;
    std::optional<Participant> organizer;
    std::vector<Participant> attendees;
    // The iCalendar UID.
    std::optional<std::string> externalIdentifier;
    bool operator==(const LocalCalendarEventSnapshot&) const = default;
};

}  // namespace nolt
