// How long the app has been idle without a break: a waiting update step runs only once
// idleness has lasted `settle` seconds; any busy observation starts the count again. Times are
// the monotonic seconds of the loop's clock. A plain value.
#pragma once

#include <optional>

#include "app/pipeline/UpdateActivity.h"

namespace nolt {

struct UpdateIdleClock {
    double settle = 15;
    std::optional<double> idleSince;

    // Records `activity` seen at `now`; true once idleness has lasted `settle` seconds (exactly
    // `settle` is enough).
    bool observe(const UpdateActivity& activity, double now);

    bool operator==(const UpdateIdleClock&) const = default;
};

}  // namespace nolt
