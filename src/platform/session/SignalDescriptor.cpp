/*
 * Turns blocked signals into numbers read from a signalfd, which is opened before the mask changes
 * so that a failure at either step leaves no descriptor held.
 */
#include "platform/session/SignalDescriptor.h"

#include <pthread.h>
#include <cerrno>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace nolt {

SignalDescriptor::SignalDescriptor(std::initializer_list<int> blocked) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : blocked) sigaddset(&set, signal);
    const int descriptor = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor < 0) return;
    // pthread_sigmask reports failure through its return value, not errno.
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
        ::close(descriptor);
        return;
    }
    descriptor_ = FileDescriptor(descriptor);
}

std::optional<int> SignalDescriptor::next() {
    if (!descriptor_.isOpen()) return std::nullopt;
    signalfd_siginfo info{};
    for (;;) {
        const ssize_t got = ::read(descriptor_.get(), &info, sizeof info);
        if (got == static_cast<ssize_t>(sizeof info)) return static_cast<int>(info.ssi_signo);
        // Only an interrupted read is retried; an empty queue (EAGAIN) ends the call with nothing.
        if (got < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

}  // namespace nolt
