// The calendar recorder captures are matched against: the calendar center's events, the center
// made on first use (asking makes it, as the nudges would).
//
// Threads: main thread. The services must outlive it.
#pragma once

#include "app/recorder/CaptureCalendar.h"

namespace nolt {

class AppServices;

class CalendarForCaptures final : public CaptureCalendar {
public:
    explicit CalendarForCaptures(AppServices& services) : services_(services) {}

    Task<std::vector<CalendarEvent>> eventsCovering(Timestamp start, Timestamp end) override;

private:
    AppServices& services_;
};

}  // namespace nolt
