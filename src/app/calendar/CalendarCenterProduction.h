// The app's calendar center: the settings file in the library's "local" folder and the
// calendars on this computer. Google and Outlook sign-in are not registered in this version.
//
// Threads: the main loop's.
#pragma once

#include <memory>

#include "app/calendar/CalendarCenter.h"
#include "app/calendar/LocalCalendarProvider.h"

namespace nolt {

std::unique_ptr<CalendarCenter> makeProductionCalendarCenter(CalendarCenter::Services services,
                                                             LocalCalendarProvider::Services local);

}  // namespace nolt
