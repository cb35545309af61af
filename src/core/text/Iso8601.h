// ISO 8601 texts of instants and calendar days, written and read without any locale: the
// diagnostic log's UTC times with milliseconds, internet date-times with a zone offset, and
// "yyyy-MM-dd" days. Fractions of a second are truncated, never rounded.
//
// Instants are seconds since 1970-01-01 00:00:00 UTC (see TimeZone). Free functions; any
// thread (a TimeZone argument must not be in use on another thread meanwhile).
#pragma once

#include "core/text/CivilTime.h"
#include "core/text/TimeZone.h"

#include <optional>
#include <string>
#include <string_view>

namespace nolt::Iso8601 {

// "2026-03-05T14:07:09.042Z". Pure arithmetic, no ICU: cheap enough for every log line.
std::string utcWithMilliseconds(double unixSeconds);

// "2026-03-05T14:07:09Z".
std::string utc(double unixSeconds);

// "2026-09-25T14:00:00+02:00" in `zone`, or with "Z" when its offset is zero at that instant.
std::string zoned(double unixSeconds, const TimeZone& zone);

// "2026-09-25": the calendar day of the instant in `zone`.
std::string day(double unixSeconds, const TimeZone& zone);

// Reads exactly "yyyy-MM-dd" (ten characters, ASCII digits) naming a real day; the time
// fields of the result are zero.
std::optional<CivilTime> parseDay(std::string_view text);

// Reads an internet date-time: "yyyy-MM-ddTHH:mm:ss", optionally "." and one or more digits,
// then "Z" or an offset "+hh:mm"/"-hh:mm". Nothing may come before or after it.
std::optional<double> parseDateTime(std::string_view text);

}  // namespace nolt::Iso8601
