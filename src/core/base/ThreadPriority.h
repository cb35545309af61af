// Scheduling priority of the calling thread. Background workers run below the main thread, so
// that a busy worker (a silence check reading an hour of samples, a large save) never keeps the
// main thread waiting for a core when it has an event to handle.
#pragma once

namespace nolt {

// Lowers the calling thread's priority to the background level (nice 10). Linux applies a
// thread's nice value to that thread alone; a failure leaves it where it was.
void lowerCurrentThreadToBackground();

}  // namespace nolt
