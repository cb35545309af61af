// The calendar a recorder capture is matched against: the events around its run, whose title
// the imported meeting takes. The capture importer asks it; the app's services answer for the
// calendar center, which is made on first use (CalendarForCaptures).
//
// Threads: main thread.
#pragma once

#include <vector>

#include "core/async/Task.h"
#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

class CaptureCalendar {
public:
    virtual ~CaptureCalendar() = default;

    // The events around [start, end); never fails (an empty list when nothing is known).
    virtual Task<std::vector<CalendarEvent>> eventsCovering(Timestamp start, Timestamp end) = 0;

    // What the importer holds until the app's services answer: no events.
    static CaptureCalendar& none() {
        struct None final : CaptureCalendar {
            Task<std::vector<CalendarEvent>> eventsCovering(Timestamp, Timestamp) override { co_return {}; }
        };
        static None none;
        return none;
    }
};

}  // namespace nolt
