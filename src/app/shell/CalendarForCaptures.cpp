/*
 * Asks the services for the center on every call, so constructing this object makes no calendar.
 */
#include "app/shell/CalendarForCaptures.h"

#include "app/shell/AppServices.h"

namespace nolt {

Task<std::vector<CalendarEvent>> CalendarForCaptures::eventsCovering(Timestamp start, Timestamp end) {
    return services_.calendar().eventsCovering(start, end);
}

}  // namespace nolt
