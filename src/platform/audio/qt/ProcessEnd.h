// Ends a process that may have played audio, without the libraries' exit-time destructors:
// there Qt Multimedia 6.4 ends the sound-server connection behind its players without holding
// the lock of the libpulse loop that still runs it, and the two threads can abort inside
// libpulse (m->io_events_please_scan == 0, or a dispatcher's reference count). A sanitized build
// checks for leaks first, as exit would.
//
// Any thread, once the program has taken itself down and nothing is left to save.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace nolt {

[[noreturn]] inline void endProcess(int status) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace nolt
