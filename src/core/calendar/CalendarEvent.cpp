/*
 * Converts an event's status to and from its stored text, and derives the key, the list of persons
 * and a presentable title from the event's fields. Nothing is cached, so each call reflects the
 * fields as they are at that moment.
 */
#include "core/calendar/CalendarEvent.h"

#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

std::string_view CalendarEvent::statusText(Status status) {
    switch (status) {
        case Status::confirmed: return "confirmed";
        case Status::tentative: return "tentative";
        case Status::cancelled: return "cancelled";
    }
    return "confirmed";
}

std::optional<CalendarEvent::Status> CalendarEvent::statusFromText(std::string_view text) {
    // Matching goes through statusText, so the two directions cannot disagree. A new status must
    // join this list too, or its text will not be read back.
    for (const Status status : {Status::confirmed, Status::tentative, Status::cancelled}) {
        if (statusText(status) == text) {
            return status;
        }
    }
    return std::nullopt;
}

std::string CalendarEvent::key() const { return provider.rawValue + "|" + accountID + "|" + id; }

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
    // The cut follows the trim, so leading padding uses up none of the 200 characters.
    return std::string(Graphemes::prefix(trimmed, 200));
}

}  // namespace nolt
