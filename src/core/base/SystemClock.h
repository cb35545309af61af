// The operating system's clocks: CLOCK_REALTIME for now() and CLOCK_MONOTONIC for intervals.
// Stateless: one instance may be shared by every thread.
#pragma once

#include "core/base/Clock.h"

namespace nolt {

class SystemClock final : public Clock {
public:
    Timestamp now() const override;
    double monotonicSeconds() const override;
};

}  // namespace nolt
