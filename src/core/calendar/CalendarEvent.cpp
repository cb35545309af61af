#include "core/calendar/CalendarEvent.h"

#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

std::vector<CalendarAttendee> CalendarEvent::people() const {
    std::vector<CalendarAttendee> persons;
    for (const CalendarAttendee& attendee : attendees) {
        if (!attendee.isResource) {
            persons.push_back(attendee);
        }
    }
    return persons;
}

std::string CalendarEvent::meetingTitle() const {
    const std::string_view trimmed = Whitespace::trimmed(title);
    if (trimmed.empty()) {
        return "Untitled meeting";
    }
    return std::string(Graphemes::prefix(trimmed, 200));
}

}  // namespace nolt
