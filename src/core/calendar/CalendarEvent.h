// One occurrence of one event of one calendar of one account, in the one form every calendar
// source delivers; everything after the sources (the calendar center, reminders, nudges, the
// recorder's calendar match, meeting briefs, the meeting's calendar snapshot) works on it.
// Not stored; a meeting keeps its own snapshot of it (MeetingCalendarEvent).
//
// Fields are stored as the producer gives them: producers normalise texts (CalendarText,
// CalendarAttendee::normalized) before they build the event. Equality covers every field.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarAttendee.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/calendar/CalendarResponse.h"
#include "core/calendar/ConferenceLink.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct CalendarEvent {
    // A closed list stored by its text: "confirmed", "tentative", "cancelled".
    enum class Status { confirmed, tentative, cancelled };
    static std::string_view statusText(Status status);
    // Nothing for any text but the three, compared exactly.
    static std::optional<Status> statusFromText(std::string_view text);

    // The source's identifier of this occurrence.
    std::string id;
    CalendarProviderKind provider;
    // The connected account it came from: the account record's id for Google and Microsoft,
    // "eventKit:mac" for this computer's own calendars.
    std::string accountID;
    // Its calendar (CalendarInfo::id).
    std::string calendarID;
    std::optional<std::string> calendarName;
    // The title as the source gave it; may be empty or padded.
    std::string title;
    Timestamp start;
    // Never earlier than `start`.
    Timestamp end;
    bool isAllDay = false;
    Status status = Status::confirmed;
    // Invitees in the source's order (an organizer the parser adds comes first).
    std::vector<CalendarAttendee> attendees;
    std::optional<ConferenceLink> conference;
    // Vocabulary terms taken from the invitation (CalendarInviteVocabulary).
    std::vector<std::string> contextTerms;
    // The recurring series the occurrence belongs to; absent for a single event.
    std::optional<std::string> seriesID;
    std::optional<std::string> icalUID;
    // The account user's own answer to the invitation.
    CalendarResponse selfResponse = CalendarResponse::unknown;

    // "<provider>|<accountID>|<id>", unescaped: the event's identity across accounts.
    std::string key() const;
    // The attendees that are persons (not rooms or equipment), in order.
    std::vector<CalendarAttendee> people() const;
    // The title trimmed of white space and line breaks and cut to 200 characters;
    // "Untitled meeting" when nothing is left.
    std::string meetingTitle() const;
    // The user's answer is exactly "declined".
    bool isDeclined() const { return selfResponse.rawValue == "declined"; }
    bool isCancelled() const { return status == Status::cancelled; }

    bool operator==(const CalendarEvent&) const = default;
};

}  // namespace nolt
