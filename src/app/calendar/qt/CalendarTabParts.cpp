/*
 * Builds the two facades of the Calendar tab, and defines the destructor here, where both
 * forward-declared facade types are complete for their unique_ptrs.
 */
#include "app/calendar/qt/CalendarTabParts.h"

#include "app/calendar/MeetingNudges.h"
#include "app/calendar/qt/CalendarsSectionFacade.h"
#include "app/nudges/qt/CallDetectionFacade.h"

namespace nolt {

CalendarTabParts::CalendarTabParts(Needs needs) : calendars_(std::make_unique<CalendarsSectionFacade>(needs.calendar)) {
    callDetection_ = std::make_unique<CallDetectionFacade>(needs.store, needs.nudges);
}

CalendarTabParts::~CalendarTabParts() = default;

}  // namespace nolt
