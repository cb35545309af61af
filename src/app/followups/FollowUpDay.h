// A follow-up's due day between its stored form ("YYYY-MM-DD", a calendar day without time or
// zone) and what the plan sheet's day picker shows: noon local time of that day, and back to
// the day that an instant falls on in the zone. Pure; any thread (each with its own zone).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/Timestamp.h"
#include "core/text/TimeZone.h"

namespace nolt::FollowUpDay {

// Noon, in `zone`, of the day the text names; none when it is not a real day.
std::optional<Timestamp> localDate(std::string_view dueDay, const TimeZone& zone);
// The "%04d-%02d-%02d" day on which `time` falls in `zone`.
std::string string(Timestamp time, const TimeZone& zone);

}  // namespace nolt::FollowUpDay
