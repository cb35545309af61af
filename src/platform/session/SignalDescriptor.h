// Termination signals as readable events: the signals are blocked and read from a signalfd, so
// they reach the main loop as ordinary input instead of interrupting whatever runs. Blocking
// covers the calling thread and every thread it starts afterwards: make this first in main(),
// before any thread exists (a thread started earlier would still take the signal and die).
// Child processes get an empty mask back (ChildProcess resets it).
// Made and read on one thread.
#pragma once

#include <initializer_list>
#include <optional>

#include "core/process/FileDescriptor.h"

namespace nolt {

class SignalDescriptor {
public:
    // Blocks the `blocked` signals and opens a non-blocking, close-on-exec signalfd for them. When the
    // descriptor cannot be made the signals are left as they were (isOpen() is false).
    explicit SignalDescriptor(std::initializer_list<int> blocked);

    bool isOpen() const { return descriptor_.isOpen(); }
    int descriptor() const { return descriptor_.get(); }

    // The next pending signal's number; nothing when none is pending.
    std::optional<int> next();

private:
    FileDescriptor descriptor_;
};

}  // namespace nolt
