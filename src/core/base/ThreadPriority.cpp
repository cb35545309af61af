/*
 * Raises the calling thread's nice value to the background level, leaving a thread already at or
 * above it alone.
 */
#include "core/base/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace nolt {

namespace {

constexpr int kBackgroundNice = 10;

}  // namespace

void lowerCurrentThreadToBackground() {
    const id_t self = static_cast<id_t>(gettid());
    if (getpriority(PRIO_PROCESS, self) < kBackgroundNice) setpriority(PRIO_PROCESS, self, kBackgroundNice);
}

}  // namespace nolt
