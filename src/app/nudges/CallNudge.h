// An offer to start notes for a call: the call, and the scheduled meeting it was matched to.
// A plain value.
#pragma once

#include <optional>

#include "app/nudges/ActiveCall.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

struct CallNudge {
    ActiveCall call;
    std::optional<CalendarEvent> event;

    bool operator==(const CallNudge&) const = default;
};

}  // namespace nolt
