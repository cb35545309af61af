/*
 * Rounds in two steps, first to whole seconds and then to whole minutes, and picks the unit from
 * the rounded figures.
 */
#include "core/transcript/DurationText.h"

#include "core/text/AudioTimeText.h"

#include <fmt/format.h>

#include <cmath>

namespace nolt::DurationText {

std::string brief(double seconds) {
    const std::optional<std::int64_t> whole =
        AudioTimeText::integer(seconds, AudioTimeText::Rounding::toNearestOrAwayFromZero);
    if (!whole) {
        return std::string(AudioTimeText::durationUnavailable);
    }
    if (*whole <= 59) {
        return fmt::format("{} s", *whole);
    }
    const auto minutes = static_cast<std::int64_t>(std::round(static_cast<double>(*whole) / 60.0));
    // 3599 s rounds to 60 minutes, fails this test and reads "1 h", so "60 min" never appears.
    if (minutes <= 59) {
        return fmt::format("{} min", minutes);
    }
    if (minutes % 60 != 0) {
        return fmt::format("{} h {} min", minutes / 60, minutes % 60);
    }
    return fmt::format("{} h", minutes / 60);
}

}  // namespace nolt::DurationText
