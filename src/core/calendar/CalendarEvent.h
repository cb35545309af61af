// One occurrence of a calendar event in the one form every calendar source delivers. Not
// stored; a meeting keeps its own snapshot of it (MeetingCalendarEvent).
//
// A stand-in with exactly the fields and members the meeting's calendar rules read, until the
// calendar model gives it its real form in place. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarAttendee.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/calendar/CalendarResponse.h"
#include "core/calendar/ConferenceLink.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct CalendarEvent {
    enum class Status { confirmed, tentative, cancelled };

    // The source's identifier of this occurrence.
    std::string id;
    CalendarProviderKind provider;
    std::optional<std::string> calendarName;
    // The title as the source gave it; may be empty or padded.
    std::string title;
    Timestamp start;
    Timestamp end;
    bool isAllDay = false;
    Status status = Status::confirmed;
    // Invitees in the source's order.
    std::vector<CalendarAttendee> attendees;
    std::optional<ConferenceLink> conference;
    // Terms taken from the invitation, used as spelling hints.
    std::vector<std::string> contextTerms;
    // The recurring series the occurrence belongs to; absent for a single event.
    std::optional<std::string> seriesID;
    std::optional<std::string> icalUID;
    // The calendar user's own answer to the invitation.
    CalendarResponse selfResponse = CalendarResponse::unknown;

    // The attendees that are persons (not rooms or equipment), in order.
    std::vector<CalendarAttendee> people() const;
    // The title trimmed of white space and line breaks and cut to 200 characters;
    // "Untitled meeting" when nothing is left.
    std::string meetingTitle() const;

    bool operator==(const CalendarEvent&) const = default;
};

}  // namespace nolt
