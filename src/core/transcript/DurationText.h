// The short duration texts of recordings ("45 s", "3 min", "1 h", "1 h 31 min") that pause
// labels and pause lines of the merged transcript show. Pure functions; any thread.
#pragma once

#include <string>

namespace nolt::DurationText {

// Whole seconds (halves away from zero) up to 59 as "N s"; longer as whole minutes (halves away
// from zero) "N min", or hours "H h" and "H h M min" from 60 minutes on; "Duration
// unavailable" for a value that cannot be rounded.
std::string brief(double seconds);

}  // namespace nolt::DurationText
