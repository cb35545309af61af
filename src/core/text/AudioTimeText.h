// The texts by which times and durations of recordings are shown: clock texts (01:05, 62:05,
// 1:02:05), minute counts ("12 min"), and the fixed texts for a time that cannot be shown. Also
// the one rounding of seconds to whole seconds, so that every caller turns seconds into whole
// seconds the same way: negative times count as zero, and by default the fraction is dropped.
// Texts never depend on the process locale. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::AudioTimeText {

inline constexpr std::string_view unavailable = "Time unavailable";
inline constexpr std::string_view durationUnavailable = "Duration unavailable";

// How a number of seconds becomes whole seconds.
enum class Rounding {
    toNearestOrAwayFromZero,  // halves away from zero
    toNearestOrEven,          // halves to the even neighbour
    up,                       // toward positive infinity
    down,                     // toward negative infinity
    towardZero,
    awayFromZero,
};

// Whole seconds: a negative input counts as 0 before rounding; nothing for NaN, infinities and
// results of 2^63 or more.
std::optional<std::int64_t> integer(double seconds, Rounding rule = Rounding::towardZero);

// "mm:ss" with at least two digits of minutes (any number of them: 62 minutes stay 62), or
// "m:ss" without paddedMinutes; with `hours`, times of an hour or more are "h:mm:ss". The
// time is rounded by integer(); "Time unavailable" when that gives nothing.
std::string clock(double seconds, bool hours = false, bool paddedMinutes = true, Rounding rule = Rounding::towardZero);

// How long a recording lasts, the one text of every duration a list or receipt shows: whole
// seconds rounded to the nearest (halves away from zero), as "mm:ss", or "h:mm:ss" from an hour.
std::string duration(double seconds);

// The number of whole minutes, halves away from zero, followed by " min" ("12 min");
// "Duration unavailable" for NaN and infinities.
std::string minutes(double seconds);

}  // namespace nolt::AudioTimeText
