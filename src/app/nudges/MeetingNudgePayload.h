// What a start notification of a calendar event carries back when the person answers it: the
// event's key (CalendarEvent::key) and the event as it was when posted. A plain value.
#pragma once

#include <optional>
#include <string>

#include "core/calendar/CalendarEvent.h"

namespace nolt {

struct MeetingNudgePayload {
    std::string key;
    std::optional<CalendarEvent> event;

    bool operator==(const MeetingNudgePayload&) const = default;
};

}  // namespace nolt
