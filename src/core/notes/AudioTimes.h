// The audio time numbers that the notes' clock and duration texts are made from. Free
// functions; any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace nolt::AudioTimes {

// Whole seconds of an audio time: the fraction dropped toward zero and a negative value
// counted as 0; nothing for a value that is not finite or does not fit a signed 64-bit integer.
inline std::optional<std::int64_t> wholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    const double whole = std::trunc(std::max(seconds, 0.0));
    // 2^63 is the first double past the range.
    if (whole >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

// A duration as whole minutes, halves rounded away from zero: "30 min"; "Duration unavailable"
// for a value that cannot be rounded to a 64-bit integer.
inline std::string minutes(double seconds) {
    const double rounded = std::round(seconds / 60);
    if (!std::isfinite(rounded) || rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) {
        return "Duration unavailable";
    }
    return std::to_string(static_cast<std::int64_t>(rounded)) + " min";
}

}  // namespace nolt::AudioTimes
