// An invitee of a calendar event as the calendar sources deliver it: a name, an e-mail
// address, the answer to the invitation and three flags.
//
// Sources build attendees with `normalized`, which trims the name and the address, drops them
// when nothing is left and lower-cases the address; a plain aggregate keeps what it is given.
// The JSON form {"name"?, "email"?, "response", "isOrganizer", "isSelf", "isResource"} is read
// exactly as stored (no trimming or lower-casing); the last four keys are required.
// A plain value: any thread.
#pragma once

#include "core/calendar/CalendarResponse.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct CalendarAttendee {
    // Display name; never empty when built by `normalized`.
    std::optional<std::string> name;
    // Address, lower-case when built by `normalized`.
    std::optional<std::string> email;
    CalendarResponse response = CalendarResponse::unknown;
    bool isOrganizer = false;
    // The account's own user.
    bool isSelf = false;
    // A room or other resource, not a person.
    bool isResource = false;

    static CalendarAttendee normalized(std::optional<std::string_view> name, std::optional<std::string_view> email,
                                       CalendarResponse response = CalendarResponse::unknown, bool isOrganizer = false,
                                       bool isSelf = false, bool isResource = false);

    [[nodiscard]] static std::expected<CalendarAttendee, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const CalendarAttendee&) const = default;
};

}  // namespace nolt
