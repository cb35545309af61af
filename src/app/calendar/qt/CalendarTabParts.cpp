#include "app/calendar/qt/CalendarTabParts.h"

#include "app/calendar/MeetingNudges.h"
#include "app/calendar/qt/CalendarsSectionFacade.h"
#include "app/nudges/NudgeNotifier.h"
#include "app/nudges/qt/CallDetectionFacade.h"

namespace nolt {

CalendarTabParts::CalendarTabParts(Needs needs) : calendars_(std::make_unique<CalendarsSectionFacade>(needs.calendar)) {
    // A notifier not made yet has not been refused.
    callDetection_ = std::make_unique<CallDetectionFacade>(needs.store, [&nudges = needs.nudges] {
        const NudgeNotifier* notifier = nudges.nudgeNotifier.existing();
        return notifier && notifier->isDenied();
    });
}

CalendarTabParts::~CalendarTabParts() = default;

}  // namespace nolt
