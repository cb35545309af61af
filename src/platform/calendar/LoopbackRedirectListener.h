// The loopback end of a browser sign-in (RFC 8252): an HTTP listener on 127.0.0.1, and on ::1
// with the same port when this computer has IPv6 loopback, on a port the kernel picks, that
// waits for the redirect carrying this sign-in's `state`. Any process on this computer (or a
// web page) can reach the port, so the state is checked here: a redirect with another state,
// or without one, is answered with an error page and the wait goes on; only the redirect of
// this sign-in ends it, with its code or the service's error. Other requests get 404. Each
// connection has a read deadline and at most `maxConnections` are served at once (the rest
// wait in the kernel's queue), so no client can hold the listener.
//
// The listener serves on a thread of its own from start() until it is destroyed; a redirect
// after the first is answered but changes nothing. The outcome is awaited once, from any loop;
// a stop of the awaiting task ends the wait with `cancelled`. Destruction stops the thread and
// closes every socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <thread>

#include "core/async/Completion.h"
#include "core/async/Task.h"
#include "core/calendar/OAuthError.h"
#include "core/process/FileDescriptor.h"

namespace nolt {

class LoopbackRedirectListener {
public:
    struct Options {
        // The sign-in's state value; a redirect without exactly this one is refused.
        std::string state;
        // Seconds from start() until the wait ends with timedOut.
        double timeoutSeconds = 300;
        // Seconds a connection may take to send its request.
        double readDeadlineSeconds = 5;
        std::size_t maxConnections = 8;
        // 0: a free port the kernel picks.
        std::uint16_t port = 0;
    };

    // The authorization code, or why the sign-in ended without one.
    using Outcome = std::expected<std::string, OAuthError>;

    // A listening listener, or the sentence saying why none could be made.
    static std::expected<std::unique_ptr<LoopbackRedirectListener>, std::string> start(Options options);

    ~LoopbackRedirectListener();
    LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
    LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;

    std::uint16_t port() const { return port_; }
    bool listensOnIPv6() const { return ipv6_.isOpen(); }

    // Awaited once.
    Task<Outcome> outcome();

private:
    LoopbackRedirectListener(Options options, FileDescriptor ipv4, FileDescriptor ipv6, FileDescriptor wake,
                             std::uint16_t port);
    void serve();
    void finish(Outcome outcome) const { done_.complete(std::move(outcome)); }

    Options options_;
    FileDescriptor ipv4_;
    FileDescriptor ipv6_;
    // An eventfd that ends serve().
    FileDescriptor wake_;
    std::uint16_t port_;
    Completion<Outcome> done_;
    std::thread thread_;
};

}  // namespace nolt
