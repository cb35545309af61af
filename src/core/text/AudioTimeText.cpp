#include "core/text/AudioTimeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nolt::AudioTimeText {

namespace {

// 2^63, the first double past the largest 64-bit integer.
constexpr double kIntegerLimit = 9223372036854775808.0;

// `value` is finite and not negative. Written out rule by rule so that nothing depends on the
// floating-point environment's rounding mode.
double rounded(double value, Rounding rule) {
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for doubles
    switch (rule) {
        case Rounding::toNearestOrAwayFromZero: return fraction >= 0.5 ? below + 1 : below;
        case Rounding::toNearestOrEven:
            if (fraction != 0.5) return fraction > 0.5 ? below + 1 : below;
            return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
        case Rounding::up:
        case Rounding::awayFromZero: return fraction > 0 ? below + 1 : below;
        case Rounding::down:
        case Rounding::towardZero: return below;
    }
    return below;
}

}  // namespace

std::optional<std::int64_t> integer(double seconds, Rounding rule) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double whole = rounded(std::max(seconds, 0.0), rule);
    // Compared before the conversion, which is undefined beyond the range.
    if (whole >= kIntegerLimit) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::string clock(double seconds, bool hours, bool paddedMinutes, Rounding rule) {
    const std::optional<std::int64_t> total = integer(seconds, rule);
    if (!total) return std::string(unavailable);
    if (hours && *total >= 3600) return fmt::format("{}:{:02}:{:02}", *total / 3600, *total / 60 % 60, *total % 60);
    if (paddedMinutes) return fmt::format("{:02}:{:02}", *total / 60, *total % 60);
    return fmt::format("{}:{:02}", *total / 60, *total % 60);
}

std::string duration(double seconds) { return clock(seconds, true, true, Rounding::toNearestOrAwayFromZero); }

std::string minutes(double seconds) {
    const std::optional<std::int64_t> count = integer(seconds / 60.0, Rounding::toNearestOrAwayFromZero);
    if (!count) return std::string(durationUnavailable);
    return fmt::format("{} min", *count);
}

}  // namespace nolt::AudioTimeText
