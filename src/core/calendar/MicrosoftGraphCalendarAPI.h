// The Microsoft Graph v1.0 calendar requests the calendar center makes (an account's
// calendars, one calendar's view of a time window) and the parsing of their answers into the
// shared calendar model. Every request carries `preferHeader`, so event times come in UTC;
// the caller requests each page's `next` link unchanged.
//
// Calendar identifiers are percent-encoded where they go into a URL, so no answer can change
// a request's path or query. Parsing fails only for a body that is no JSON object; below it
// an unusable item is dropped and an unusable member is absent.
//
// Pure functions; any thread (a TimeZone argument must not be in use elsewhere meanwhile).
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarInfo.h"
#include "core/calendar/CalendarPage.h"
#include "core/text/TimeZone.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nolt::MicrosoftGraphCalendarAPI {

// ("Prefer", "outlook.timezone=\"UTC\"").
std::pair<std::string_view, std::string_view> preferHeader();

std::string calendarsURL();

std::string calendarViewURL(std::string_view calendarID, Timestamp from, Timestamp to);

struct CalendarList {
    CalendarPage<CalendarInfo> page;
    // The default calendar's owner address, else the first one given; lower-case.
    std::optional<std::string> ownerEmail;
};

[[nodiscard]] std::expected<CalendarList, CalendarParseError> calendars(std::string_view body);

// `accountEmail` tells the user among the attendees; `zone` places all-day events (the
// user's zone).
[[nodiscard]] std::expected<CalendarPage<CalendarEvent>, CalendarParseError> events(
    std::string_view body, std::string_view accountID, std::optional<std::string_view> accountEmail,
    std::string_view calendarID, std::optional<std::string_view> calendarName, const TimeZone& zone);

// A Graph date-time: its first 19 characters "yyyy-MM-ddTHH:mm:ss" read in the zone named
// `zone`, or in UTC when that names no known zone or none is given.
std::optional<Timestamp> graphDateTime(std::string_view text, std::optional<std::string_view> zone);

// The midnight in `zone` nearest to `time`; exactly halfway goes to the later one.
Timestamp nearestMidnight(Timestamp time, const TimeZone& zone);

}  // namespace nolt::MicrosoftGraphCalendarAPI
