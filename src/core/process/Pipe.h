// A pipe with both ends close-on-exec, so that no other child process inherits an end it does
// not own (a stray copy of a write end would keep a child from ever seeing the end of its
// input). toChildProcess() makes the pipe a parent hands to a child as its standard input:
// writing into it after the child has gone must fail with EPIPE instead of raising SIGPIPE,
// whose default action ends the parent. Linux has no per-descriptor switch for that, so the
// signal is ignored for the whole process; ChildProcess gives its children the default action
// back. Any thread.
#pragma once

#include <expected>

#include "core/process/ChildProcessError.h"
#include "core/process/FileDescriptor.h"

namespace nolt {

struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;

    [[nodiscard]] static std::expected<Pipe, ChildProcessError> create();
    // create(), after making sure that SIGPIPE is ignored.
    [[nodiscard]] static std::expected<Pipe, ChildProcessError> toChildProcess();

    // Sets SIGPIPE to be ignored when it has its default action; a handler someone installed
    // stays (it does not end the process either). Every Nolt program calls this at start.
    static void ignoreBrokenPipeSignal();
};

}  // namespace nolt
