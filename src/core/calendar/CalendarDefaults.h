// Default values of the calendar model and OAuth. Enumeration defaults are given as the case's
// stored text. Defaults that are not listed are empty values. Compile-time constants; any
// thread.
//
// Not a constant: the `calendar` argument of CalendarSchedule.upcomingToday is the current
// calendar.
#pragma once

#include <chrono>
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

namespace CalendarInviteVocabulary {
// The `limit` argument of terms.
inline constexpr int termsLimit = 40;
}

namespace PKCE {
inline constexpr std::string_view method = "S256";
}

namespace OAuthTokenSet {
// The `margin` argument of needsRefresh.
inline constexpr std::chrono::seconds needsRefreshMargin{120};
}

namespace CalendarSettings {
// The fields, and the `startNudges` argument of the constructor.
inline constexpr bool startNudges = true;
inline constexpr bool endNudges = true;
}  // namespace CalendarSettings

}  // namespace nolt::CalendarDefaults
