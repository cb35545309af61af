// Whether the person's desktop asks apps to keep motion down (its accessibility setting that
// turns animations off), for a view whose movement only decorates, such as the recording pill's
// pulsing dot. The Linux layer (PortalMotionPreference) reads it from the desktop portal's
// settings; until it has been read, and where no desktop says, motion stays on.
//
// Threads: the main thread: start(), reduceMotion() and the hook.
#pragma once

#include <functional>

namespace nolt {

class MotionPreference {
public:
    MotionPreference() = default;
    MotionPreference(const MotionPreference&) = delete;
    MotionPreference& operator=(const MotionPreference&) = delete;
    virtual ~MotionPreference() = default;

    // Begins reading the setting and following its changes (a second call does nothing).
    virtual void start() = 0;
    // True when the desktop asks for less motion.
    virtual bool reduceMotion() const = 0;

    // Called each time reduceMotion() changes; set by the one that shows it, which clears it
    // before it goes.
    std::function<void()> changed;
};

}  // namespace nolt
