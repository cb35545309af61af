// A meeting's own copy of the calendar event it is linked to, its `calendarEvent`, so that the
// meeting can show and use the event after the calendar changed, moved it or was disconnected.
//
// "provider" and "eventID" are required texts; every other field is read on its own and falls
// back to its default when absent, null or unreadable (a `contextTerms` list holding anything
// but texts reads as empty). Unknown keys are kept and written back first. `isAllDay` is
// written only when true and `contextTerms` only when not empty. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct MeetingCalendarEvent {
    CalendarProviderKind provider;
    // The source's identifier of the event.
    std::string eventID;
    std::optional<std::string> seriesID;
    std::optional<std::string> icalUID;
    std::optional<std::string> calendarName;
    // The event's title exactly as the calendar gave it.
    std::optional<std::string> title;
    std::optional<Timestamp> start;
    std::optional<Timestamp> end;
    bool isAllDay = false;
    // The absolute text of the event's conference link, and the link's kind ("zoom", "meet",
    // "teams", "webex" or "other").
    std::optional<std::string> conferenceURL;
    std::optional<std::string> conferenceKind;
    // Terms taken from the invitation, used as spelling hints.
    std::vector<std::string> contextTerms;
    // When the event was copied onto the meeting.
    std::optional<Timestamp> linkedAt;
    UnknownFields unknownFields;

    [[nodiscard]] static std::expected<MeetingCalendarEvent, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingCalendarEvent&) const = default;
};

}  // namespace nolt
