/*
 * Counts rebuilds that brought no sound and turns the count into a growing delay or a stop, from
 * times the caller passes in.
 */
#include "app/capture/TapStallWatchdog.h"

#include <algorithm>
#include <cmath>

namespace nolt {

const std::string& TapStallWatchdog::notArrivingMessage() {
    static const std::string message = "System audio isn't arriving. Nolt restarted it " + std::to_string(giveUpAfter) +
                                       " times without getting any sound and has stopped trying; your microphone is "
                                       "still recording. Changing the output device tries again.";
    return message;
}

TapStallWatchdog::Action TapStallWatchdog::check(double now) {
    if (gaveUp || now - lastAudio <= stallSeconds) return {};
    // The first stall has no rebuild to count. After that, each call past the limit counts one
    // more as fruitless; lastAudio is not moved here, so the owner must move it to give a rebuild
    // time.
    if (rebuiltSinceAudio) ++fruitlessRebuilds;
    if (fruitlessRebuilds >= giveUpAfter) {
        gaveUp = true;
        return {Action::Kind::giveUp, 0};
    }
    rebuiltSinceAudio = true;
    const double delay = fruitlessRebuilds == 0 ? 0.2 : std::min(std::pow(2.0, fruitlessRebuilds - 1) * 2, 10.0);
    return {Action::Kind::rebuild, delay};
}

// Five failures give 8 s; six would give 16 and are cut to 10. The exponent stops at 16, so a long
// run of failures cannot overflow the power.
double captureRetryDelay(int failures) { return std::min(0.25 * std::pow(2.0, std::min(failures, 16)), 10.0); }

}  // namespace nolt
