/*
 * Turns raw invitee details into a uniform attendee and moves attendees to and from JSON. Calendar
 * sources go through normalized, which cleans the texts, whereas fromJSON takes stored values as
 * they are, so a stored attendee compares equal to the one that was written. The keys in fromJSON
 * and toJSON have to stay in step.
 */
#include "core/calendar/CalendarAttendee.h"

#include "core/calendar/CalendarText.h"
#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

namespace nolt {

CalendarAttendee CalendarAttendee::normalized(std::optional<std::string_view> name,
                                              std::optional<std::string_view> email, CalendarResponse response,
                                              bool isOrganizer, bool isSelf, bool isResource) {
    // Trimmed as CalendarText::clean trims, then lowered straight from the view.
    const std::string_view trimmed = email ? Whitespace::trimmed(*email) : std::string_view();
    // Stays empty both for a missing address and for one of whitespace alone, so callers see a
    // single form of "no address".
    std::optional<std::string> address;
    if (!trimmed.empty()) {
        address = CaseMapping::lowercased(trimmed);
    }
    return CalendarAttendee{
        .name = CalendarText::clean(name),
        .email = std::move(address),
        .response = std::move(response),
        .isOrganizer = isOrganizer,
        .isSelf = isSelf,
        .isResource = isResource,
    };
}

std::expected<CalendarAttendee, JSONError> CalendarAttendee::fromJSON(JSONElement element) {
    CalendarAttendee attendee;
    RecordReader reader(element);
    reader.optional("name", attendee.name);
    reader.optional("email", attendee.email);
    reader.required("response", attendee.response);
    reader.required("isOrganizer", attendee.isOrganizer);
    reader.required("isSelf", attendee.isSelf);
    reader.required("isResource", attendee.isResource);
    // The reader remembers a failure from the calls above, so they need no checks in between; the
    // outcome is decided here.
    return std::move(reader).finish(std::move(attendee));
}

// Keys other than these six have no place in the struct, so reading and writing back drops them.
void CalendarAttendee::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "name", name);
    RecordCoding::encodeMember(writer, "email", email);
    RecordCoding::encodeMember(writer, "response", response);
    RecordCoding::encodeMember(writer, "isOrganizer", isOrganizer);
    RecordCoding::encodeMember(writer, "isSelf", isSelf);
    RecordCoding::encodeMember(writer, "isResource", isResource);
    writer.endObject();
}

}  // namespace nolt
