// Whole numbers of seconds (or milliseconds) from a double, the way every time text of the
// transcript rounds: not finite gives nothing, a negative value counts as 0, and a rounded
// value of 2^63 or more gives nothing. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>

namespace nolt::TimeRounding {

enum class Rule { towardZero, toNearestOrAwayFromZero };

std::optional<std::int64_t> integer(double value, Rule rule);

}  // namespace nolt::TimeRounding
