// Default values of the calendar model. Enumeration defaults are given as the case's stored
// text. Defaults that are not listed are empty values. Compile-time constants; any thread.
#pragma once

#include <string_view>

namespace nolt::CalendarDefaults {

namespace CalendarAttendee {
// The `response` argument of the constructor.
inline constexpr std::string_view response = "unknown";
}

namespace CalendarEvent {
// The `status` and `selfResponse` arguments of the constructor.
inline constexpr std::string_view status = "confirmed";
inline constexpr std::string_view selfResponse = "unknown";
}  // namespace CalendarEvent

}  // namespace nolt::CalendarDefaults
