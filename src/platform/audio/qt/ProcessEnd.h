// Ends a process that may have played audio, without the libraries' exit-time destructors:
// there Qt Multimedia 6.4 ends the sound-server connection behind its players without holding
// the lock of the libpulse loop that still runs it, and the two threads can abort inside
// libpulse (m->io_events_please_scan == 0, or a dispatcher's reference count). A program that
// links the sanitizer runtime checks for leaks first, as exit would; that is asked of the
// runtime, not of this file's compile flags, since a test program's own files (which may hold
// the one copy of this function) compile without the sanitizers.
//
// Any thread, once the program has taken itself down and nothing is left to save.
#pragma once

#include <cstdio>
#include <cstdlib>

// LeakSanitizer's entry: null unless the program links the runtime.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace nolt {

[[noreturn]] inline void endProcess(int status) {
    if (__lsan_do_leak_check != nullptr) {
        __lsan_do_leak_check();
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace nolt
