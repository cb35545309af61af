/*
 * Both observers run follow(), which reads both values afresh, so either one being set is enough
 * to keep the delay.
 */
#include "app/guards/RecordingShutdownHold.h"

namespace nolt {

RecordingShutdownHold::RecordingShutdownHold(SessionGuard& session, const Published<std::optional<UUID>>& active,
                                             const Published<std::optional<UUID>>& stopping)
    : session_(session), active_(active), stopping_(stopping) {
    subscriptions_ += active_.observe([this](const std::optional<UUID>&) { follow(); });
    subscriptions_ += stopping_.observe([this](const std::optional<UUID>&) { follow(); });
}

void RecordingShutdownHold::follow() {
    const bool needed = active_.get() || stopping_.get();
    // A delay already held is kept rather than requested again; assigning an empty one below lets
    // it go.
    if (needed && !delay_.held()) delay_ = session_.delayShutdown(reason);
    if (!needed) delay_ = ShutdownDelay();
}

}  // namespace nolt
