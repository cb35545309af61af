// What is left of a run that ended by a fatal signal: a fixed record that the next launch turns
// into a crash report. install() runs once at launch, before the library is touched: it stops
// core files (RLIMIT_CORE 0, and PR_SET_DUMPABLE 0, which also keeps other processes of the
// same user from reading this one's memory: a core or a ptrace would hold API keys and meeting
// text), notes the loaded modules, opens the record file and takes SIGSEGV, SIGBUS, SIGILL,
// SIGFPE and SIGABRT (where std::terminate ends) on an alternate stack, so a stack overflow is
// caught too.
//
// The handler does only what is safe in a signal handler: it writes, with write(2) alone, the
// signal, its code and address, the thread, the program's build id, the module bases and at most
// 64 frames (libunwind from the signal's own frame) into the file opened at launch, then puts
// the default action back and raises the signal again, so the process ends as it would have.
//
// The record, one item a line: "signal N", "code N", "address 0x…", "thread N", "build <hex>",
// then "module 0x<base> <path>" per module and "frame 0x<address>" per frame.
//
// A hang is sampled the same way: sampleThread() asks the stuck thread, by a real-time signal
// whose handler only walks its stack into memory, for its frames, and returns them as a record
// of the same form beginning "kind hang" (no file, no fault: the thread goes on where it was).
//
// Threads: install() once on the main thread, before other threads start; it makes
// prepareThread() what each thread the app starts runs first (ThreadStart), giving that thread
// its own alternate stack; the handler runs on whichever thread faults.
// prepareSampling() on any thread before the first sample; sampleThread() from any thread but
// the sampled one, one sample at a time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace nolt::FatalSignalHandler {

inline constexpr int maximumFrames = 64;

// Opens (truncating) `record` for the handler; false when it could not be opened, in which case
// the core guard still holds and no handler is installed.
bool install(const std::filesystem::path& record);

// Gives the calling thread an alternate signal stack of its own, for as long as it runs.
void prepareThread();

// Takes the sampling signal (restarting the calls it interrupts) and notes the loaded modules.
void prepareSampling();

// The record of `thread`'s stack (a thread of this process), or none when it did not answer
// within `wait`.
std::optional<std::string> sampleThread(pid_t thread, std::chrono::milliseconds wait);

}  // namespace nolt::FatalSignalHandler
