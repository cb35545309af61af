// What a call notification carries back when the person answers it: the call, its app, and
// the scheduled meeting it was matched to. A plain value.
#pragma once

#include <optional>
#include <string>

#include "app/nudges/CallAppKind.h"
#include "core/base/UUID.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

struct CallNudgePayload {
    UUID callID;
    CallAppKind appKind = CallAppKind::zoom;
    std::string bundleID;
    std::optional<CalendarEvent> event;

    bool operator==(const CallNudgePayload&) const = default;
};

}  // namespace nolt
