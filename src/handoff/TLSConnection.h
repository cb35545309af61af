// One TLS connection of the local handoff over a TCP socket, with a time-out on every wait:
// connect, handshake, and length-prefixed frames (4 bytes big-endian, then 1 to
// LocalTransport::maximumFrame bytes of body). Each wait gets its whole time-out afresh
// whenever bytes move, so a long frame only has to keep moving.
//
// Outcomes: a handshake that TLS refuses (wrong key, unknown identity, another application
// protocol, a version before TLS 1.2 or another suite) is LocalHandoffError::notPaired, and a
// server that did not select "nolt-handoff-v1" is refused the same way; a wait that runs out is timeout and ends
// the connection; a peer that closes is disconnected; a frame header out of bounds is
// invalidMessage and ends the connection before any body byte is read; an empty body or one too large to
// send is invalidMessage with nothing written; socket failures are NetworkError.
//
// One thread at a time drives a connection (its owner's serial queue); close() may be called
// from any thread and ends a wait in progress at once.
#pragma once

#include "handoff/HandoffError.h"
#include "handoff/LocalTransport.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;

namespace nolt {

class TLSConnection {
public:
    struct Endpoint {
        std::string host;  // a name or a numeric address
        std::uint16_t port = 0;
        // When given, the connection uses this network interface and no other (SO_BINDTODEVICE).
        std::optional<std::string> interface;
    };

    // A TCP connection to the endpoint within `timeout` seconds; the handshake is still to come.
    static std::expected<std::unique_ptr<TLSConnection>, HandoffError> connect(const TLSContext& context,
                                                                               const Endpoint& endpoint,
                                                                               double timeout);
    // Takes over a socket a listener accepted.
    static std::unique_ptr<TLSConnection> accepted(const TLSContext& context, int socket);

    ~TLSConnection();
    TLSConnection(const TLSConnection&) = delete;
    TLSConnection& operator=(const TLSConnection&) = delete;

    std::expected<void, HandoffError> handshake(double timeout);
    std::expected<void, HandoffError> sendFrame(std::string_view body, double timeout);
    std::expected<std::string, HandoffError> receiveFrame(double timeout);

    // The identity the client presented, on a server connection whose handshake has run.
    const std::optional<UUID>& presentedIdentity() const { return presented_; }

    // Ends the connection (no farewell); every later operation fails. Any thread.
    void close();
    bool closed() const { return closed_.load(); }

private:
    TLSConnection(const TLSContext& context, int socket);
    enum class Step { handshake, read, write };
    // Runs one OpenSSL call until it completes, waiting for the socket as it asks.
    template <class Call>
    std::expected<std::size_t, HandoffError> drive(Step step, double timeout, Call&& call);
    std::expected<void, HandoffError> readExactly(char* into, std::size_t count, double timeout);

    TLSContext context_;
    int socket_;
    SSL* ssl_;
    std::optional<UUID> presented_;
    std::atomic<bool> closed_{false};
};

}  // namespace nolt
