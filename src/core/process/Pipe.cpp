/*
 * Makes close-on-exec pipes and, for one that feeds a child, first sees to it that a write without
 * a reader returns an error.
 */
#include "core/process/Pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace nolt {

std::expected<Pipe, ChildProcessError> Pipe::create() {
    int ends[2];
    // The flag is set in the same call, so a fork on another thread cannot slip in before it.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::unexpected(ChildProcessError{.kind = ChildProcessError::Kind::pipe, .errorNumber = errno});
    }
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

std::expected<Pipe, ChildProcessError> Pipe::toChildProcess() {
    ignoreBrokenPipeSignal();
    return create();
}

void Pipe::ignoreBrokenPipeSignal() {
    struct sigaction current {};
    // A null new action only queries the current one.
    if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0) {
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace nolt
