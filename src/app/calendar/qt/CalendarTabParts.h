// The Settings window's Calendar tab in the running app: the "Calendars" section over the
// calendar center, and the "Calls" section's call detection switches, which warn while no
// notification service answers the meeting nudges.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class CalendarCenter;
class CalendarsSectionFacade;
class CallDetectionFacade;
class MeetingNudges;
class MeetingStore;

class CalendarTabParts {
public:
    struct Needs {
        CalendarCenter& calendar;
        MeetingNudges& nudges;
        // Where the call detection switches are kept.
        MeetingStore& store;
    };

    explicit CalendarTabParts(Needs needs);
    ~CalendarTabParts();
    CalendarTabParts(const CalendarTabParts&) = delete;
    CalendarTabParts& operator=(const CalendarTabParts&) = delete;

    CalendarsSectionFacade& calendars() { return *calendars_; }
    CallDetectionFacade& callDetection() { return *callDetection_; }

private:
    std::unique_ptr<CalendarsSectionFacade> calendars_;
    std::unique_ptr<CallDetectionFacade> callDetection_;
};

}  // namespace nolt
