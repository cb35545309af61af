// One conversation of the local handoff: LocalMessage records over one TLS connection, one
// frame each, turn by turn. The computer wraps each connection its listener accepted; the
// recorder makes an outgoing channel to the computer with its pair key and opens it.
//
// Every wait (connect, handshake, each frame's send and each gap while receiving) has the
// channel's time-out; one that runs out is timeout and ends the connection. A received
// message whose version is not 1 is invalidMessage, and an `error` message is the peer's
// LocalRemoteError (with the invalidMessage sentence when it has no text); both leave the
// connection open, as does a frame that does not decode (its JSON error).
//
// The blocking work runs on the channel's own serial queue ("….handoff.channel"); callers
// await it from their task and drive one operation at a time. close() may be called from any
// thread and ends a wait in progress; a stop of the task awaiting open, send or receive closes
// the channel the same way (the wait ends at once, disconnected). The channel must outlive the operations it runs.
#pragma once

#include "core/async/Task.h"
#include "core/base/Mutex.h"
#include "core/base/SerialQueue.h"
#include "handoff/LocalMessage.h"
#include "handoff/TLSConnection.h"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace nolt {

class LocalChannel {
public:
    // The computer's side: a connection whose handshake the listener completed.
    LocalChannel(std::unique_ptr<TLSConnection> connection, double timeout);
    // The recorder's side, not yet connected; a key that is not 32 bytes is notPaired.
    static std::expected<std::unique_ptr<LocalChannel>, HandoffError> outgoing(TLSConnection::Endpoint endpoint,
                                                                               const UUID& pairID,
                                                                               std::span<const std::uint8_t> key,
                                                                               double timeout);
    ~LocalChannel();
    LocalChannel(const LocalChannel&) = delete;
    LocalChannel& operator=(const LocalChannel&) = delete;

    // Connects and completes the handshake (an accepted channel is open already). A handshake
    // that TLS refuses is notPaired; a channel closed first is disconnected.
    Task<std::expected<void, HandoffError>> open();
    Task<std::expected<void, HandoffError>> send(LocalMessage message);
    Task<std::expected<LocalMessage, HandoffError>> receive();
    // send(reply) and then receive(), the same frames in the same turn, handed to the channel's
    // queue once instead of twice: the computer answers each message and waits for the next
    // with one wake-up less on each side. A failed send is returned without waiting; a stop
    // that comes after the send ends it before the wait (disconnected).
    Task<std::expected<LocalMessage, HandoffError>> answer(LocalMessage reply);
    // The recorder's turn with a file: sends `frame` (a message's encoded() bytes), runs
    // `meanwhile` on the channel's queue while the peer handles it, then receives the answer, all
    // in one job, so that the recorder readies its next file while the computer stores this one.
    // A failed send is returned without running `meanwhile` or waiting; a stop that comes after
    // the send ends it before `meanwhile` and the wait (disconnected).
    Task<std::expected<LocalMessage, HandoffError>> exchange(std::string frame,
                                                             std::move_only_function<void()> meanwhile);
    void close();

    double timeout() const { return timeout_.load(); }
    // Read by each wait when it starts.
    void setTimeout(double seconds) { timeout_.store(seconds); }

private:
    LocalChannel(TLSContext context, TLSConnection::Endpoint endpoint, double timeout);
    std::expected<void, HandoffError> connect();
    std::expected<LocalMessage, HandoffError> read();
    std::expected<void, HandoffError> write(const LocalMessage& message);
    std::expected<void, HandoffError> writeFrame(std::string_view frame);
    TLSConnection* connection();

    std::optional<TLSContext> context_;
    TLSConnection::Endpoint endpoint_;
    std::atomic<double> timeout_;
    Mutex mutex_;
    std::unique_ptr<TLSConnection> connection_ GUARDED_BY(mutex_);
    bool closed_ GUARDED_BY(mutex_) = false;
    // Last, so it is joined before the connection it works on goes.
    SerialQueue queue_;
};

}  // namespace nolt
