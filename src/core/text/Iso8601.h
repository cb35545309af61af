// ISO 8601 texts of instants in a time zone, written without any locale: internet date-times
// with the zone's offset and "yyyy-MM-dd" calendar days. Both need the zone's offset from
// ICU; the UTC texts and all parsing are Timestamp's and CivilTime's (base layer). Fractions of
// a second are dropped, never rounded.
//
// Free functions; any thread (a TimeZone argument must not be in use on another thread
// meanwhile).
#pragma once

#include "core/base/Timestamp.h"
#include "core/text/TimeZone.h"

#include <optional>
#include <string>

namespace nolt::Iso8601 {

// "2026-09-25T14:00:00+02:00" in `zone`, or with "Z" when its offset is zero at that instant.
// Nothing for a non-finite instant or when the local year lies outside 0001...9999.
std::optional<std::string> zoned(Timestamp time, const TimeZone& zone);

// "2026-09-25": the calendar day of the instant in `zone`. Nothing for a non-finite instant
// or when the local year lies outside 0001...9999.
std::optional<std::string> day(Timestamp time, const TimeZone& zone);

}  // namespace nolt::Iso8601
