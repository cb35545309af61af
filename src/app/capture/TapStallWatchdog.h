// Decides when a call-audio recording that has stopped delivering sound is rebuilt and when
// rebuilding stops: a stall is more than 2 s without sound; rebuilds follow after 0.2 s, 2 s
// and 4 s, and the next stall gives up. Only a reset (sound arrived, the output device changed)
// ends a give-up. A plain value without a lock: its owner guards it.
#pragma once

#include <string>

namespace nolt {

struct TapStallWatchdog {
    static constexpr double stallSeconds = 2;
    static constexpr int giveUpAfter = 3;

    struct Action {
        enum class Kind { none, rebuild, giveUp };
        Kind kind = Kind::none;
        double after = 0;  // rebuild: the delay in seconds

        bool operator==(const Action&) const = default;
    };

    // Seconds on the owner's monotonic clock when sound last arrived, or of the last reset.
    double lastAudio = 0;
    int fruitlessRebuilds = 0;
    bool gaveUp = false;
    bool rebuiltSinceAudio = false;

    // The shown sentence once rebuilding has stopped.
    static const std::string& notArrivingMessage();

    Action check(double now);
    // Sound arrived, or a new start deserves the full grace period.
    void reset(double now) { *this = TapStallWatchdog{now}; }

    bool operator==(const TapStallWatchdog&) const = default;
};

// The delay before retry number `failures` + 1 of a source that failed to restart: 0.25 s
// doubled per failure, at most 10 s.
double captureRetryDelay(int failures);

}  // namespace nolt
