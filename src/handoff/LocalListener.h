// The computer's listener of the local handoff: a TCP socket on a port the system chooses,
// whose accepted connections complete their TLS handshake within a time-out of their own, so a
// peer that connects and says nothing holds no slot beyond it. Keys come from the context's
// live key map; failed handshakes reach the context's report with the identity presented.
//
// One thread at a time calls next() (the owner's serial queue); close() may be called from any
// thread and ends a next() that waits.
#pragma once

#include "handoff/TLSConnection.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace nolt {

class LocalListener {
public:
    // Listens on `address` (all interfaces when empty) at `port` (0: one the system chooses).
    static std::expected<std::unique_ptr<LocalListener>, HandoffError> listen(TLSContext context,
                                                                              const std::string& address = {},
                                                                              std::uint16_t port = 0);
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    std::uint16_t port() const { return port_; }

    // Waits for the next connection and its handshake. A handshake that fails or runs past
    // `handshakeTimeout` seconds is that connection's error (notPaired, timeout, disconnected);
    // the listener goes on. After close(): disconnected.
    std::expected<std::unique_ptr<TLSConnection>, HandoffError> next(double handshakeTimeout);

    void close();

private:
    LocalListener(TLSContext context, int socket, int wakeup, std::uint16_t port);
    TLSContext context_;
    int socket_;
    int wakeup_;  // an eventfd that close() signals
    std::uint16_t port_;
};

}  // namespace nolt
