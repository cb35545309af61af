#include "core/transcript/TimeRounding.h"

#include <cmath>

namespace nolt::TimeRounding {

std::optional<std::int64_t> integer(double value, Rule rule) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double raised = std::max(value, 0.0);
    const double rounded = rule == Rule::towardZero ? std::trunc(raised) : std::round(raised);
    // 2^63 is exactly representable; everything below it converts without overflow.
    if (rounded >= 9'223'372'036'854'775'808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace nolt::TimeRounding
