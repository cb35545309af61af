// The Google Calendar v3 requests the calendar center makes (an account's calendar list, one
// calendar's events in a time window, page by page) and the parsing of their answers into
// the shared calendar model. No network and no token: the caller sends the URLs with the
// account's authorization and follows `next` as the page token.
//
// Identifiers and page tokens from responses are percent-encoded wherever they go into a URL,
// so no answer can change a request's path or query. Parsing fails only for a body that is no
// JSON object; below it an unusable item is dropped and an unusable member is absent.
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

namespace nolt::GoogleCalendarAPI {

// Event types that never become events: working locations, out of office, focus time.
bool isSkippedType(std::string_view eventType);

std::string calendarListURL(std::optional<std::string_view> pageToken);

std::string eventsURL(std::string_view calendarID, Timestamp from, Timestamp to,
                      std::optional<std::string_view> pageToken);

struct CalendarList {
    CalendarPage<CalendarInfo> page;
    // The last calendar marked primary.
    std::optional<std::string> primaryID;
};

[[nodiscard]] std::expected<CalendarList, CalendarParseError> calendars(std::string_view body);

// `zone` places all-day dates (the user's zone); timed events carry their own offsets.
[[nodiscard]] std::expected<CalendarPage<CalendarEvent>, CalendarParseError> events(
    std::string_view body, std::string_view accountID, std::string_view calendarID,
    std::optional<std::string_view> calendarName, const TimeZone& zone);

}  // namespace nolt::GoogleCalendarAPI
