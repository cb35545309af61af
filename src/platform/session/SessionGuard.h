// The user's session and the app's recording: a delay of shutdown and sleep while a recording
// runs, and word that the session is about to end (logout, restart or shutdown), so the quit
// path stops the recording without asking. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/session/ShutdownDelay.h"

namespace nolt {

class SessionGuard {
public:
    virtual ~SessionGuard() = default;

    // Asks the system to wait for the app before shutting down or sleeping, giving `why` as the
    // reason people see. Never fails: without the system's service the delay is never held.
    virtual ShutdownDelay delayShutdown(std::string_view why) = 0;

    // The system is about to shut down (true) or has cancelled that (false).
    std::function<void(bool starting)> preparingForShutdown;

    // How long the system waits for a delay once it shuts down, in seconds (logind's
    // InhibitDelayMaxUSec); none while unknown.
    std::optional<double> shutdownDelayLimit() const { return shutdownDelayLimit_; }

protected:
    std::optional<double> shutdownDelayLimit_;
};

}  // namespace nolt
