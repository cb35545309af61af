// ISO 8601 texts of instants in a time zone, written without any locale: internet date-times
// with the zone's offset and "yyyy-MM-dd" calendar days. Both need the zone's offset from
// ICU; the UTC texts and all parsing are Timestamp's and CivilTime's (base layer). Fractions of
// a second are dropped, never rounded.
//
// Instants are seconds since 1970-01-01 00:00:00 UTC (see TimeZone). Free functions; any
// thread (a TimeZone argument must not be in use on another thread meanwhile).
#pragma once

#include "core/text/TimeZone.h"

#include <optional>
#include <string>

namespace nolt::Iso8601 {

// "2026-09-25T14:00:00+02:00" in `zone`, or with "Z" when its offset is zero at that instant.
// Nothing when the local year lies outside 0001...9999.
std::optional<std::string> zoned(double unixSeconds, const TimeZone& zone);

// "2026-09-25": the calendar day of the instant in `zone`. Nothing when its year lies outside
// 0001...9999.
std::optional<std::string> day(double unixSeconds, const TimeZone& zone);

}  // namespace nolt::Iso8601
