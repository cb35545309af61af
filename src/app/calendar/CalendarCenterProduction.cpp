#include "app/calendar/CalendarCenterProduction.h"

namespace nolt {

std::unique_ptr<CalendarCenter> makeProductionCalendarCenter(CalendarCenter::Services services,
                                                             LocalCalendarProvider::Services local) {
    std::vector<std::unique_ptr<CalendarProvider>> providers;
    providers.push_back(std::make_unique<LocalCalendarProvider>(std::move(local)));
    return std::make_unique<CalendarCenter>(std::move(services), std::move(providers));
}

}  // namespace nolt
