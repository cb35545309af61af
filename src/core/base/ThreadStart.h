// What every thread the program starts does first (a pool's worker, a queue's, a reader's):
// the program sets it once at launch, before any of those threads starts; the crash handler
// gives each thread its own alternate signal stack this way, so a stack overflow there is
// reported too. Unset, run() does nothing.
//
// Threads: set() on the main thread before other threads start; run() on any thread.
#pragma once

namespace nolt::ThreadStart {

void set(void (*prepare)());
void run();

}  // namespace nolt::ThreadStart
