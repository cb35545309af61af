// A calendar that gives every capture the same events and keeps the ranges it was asked
// about. Main thread, as the calendar it stands for.
#pragma once

#include <utility>
#include <vector>

#include "app/recorder/CaptureCalendar.h"

namespace nolt {

class FakeCaptureCalendar final : public CaptureCalendar {
public:
    std::vector<CalendarEvent> events;
    std::vector<std::pair<Timestamp, Timestamp>> asked;

    Task<std::vector<CalendarEvent>> eventsCovering(Timestamp start, Timestamp end) override {
        asked.emplace_back(start, end);
        co_return events;
    }
};

}  // namespace nolt
