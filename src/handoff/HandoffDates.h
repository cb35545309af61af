// The sidecar's dates: RFC 3339 internet date-times in a given zone ("2026-03-05T15:04:05+01:00",
// "Z" for a zero offset), with three fraction digits (milliseconds, truncated) only when the
// instant is not a whole second. Reading accepts the form without a fraction, then the form
// with one. Free functions: any thread (a TimeZone argument is not shared meanwhile).
#pragma once

#include "core/base/Timestamp.h"
#include "core/text/TimeZone.h"

#include <optional>
#include <string>
#include <string_view>

namespace nolt::HandoffDates {

// Nothing for a non-finite instant or a year outside 0001-9999.
std::optional<std::string> string(Timestamp time, const TimeZone& zone);
std::optional<Timestamp> date(std::string_view text);

}  // namespace nolt::HandoffDates
