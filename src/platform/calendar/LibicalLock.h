// The one lock around libical. The library keeps process-wide state (its error mode, the
// built-in time zones it loads once and caches), so the calendar reader and the task folder,
// which run on different workers, must never use it at the same time. Any thread.
#pragma once

#include "core/base/Mutex.h"

namespace nolt {

inline Mutex& libicalLock() {
    static Mutex lock;
    return lock;
}

}  // namespace nolt
