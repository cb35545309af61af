/*
 * Measures idleness from the calls alone; there is no timer, so a caller must keep observing.
 */
#include "app/updates/UpdateIdleClock.h"

namespace nolt {

bool UpdateIdleClock::observe(const UpdateActivity& activity, double now) {
    if (activity.any()) {
        idleSince.reset();
        return false;
    }
    // Only the first idle sighting sets the start: idle at 100 and still idle at 115 gives 15,
    // which is enough.
    if (!idleSince) idleSince = now;
    return now - *idleSince >= settle;
}

}  // namespace nolt
