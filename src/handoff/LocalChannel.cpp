/*
 * Splits each operation of the conversation into a blocking half and an awaited half. The blocking
 * functions run as jobs on queue_; the coroutines hand them over and arm a stop callback that
 * closes the channel. The mutex guards the connection pointer and the closed flag and is not held
 * while connecting, shaking hands, sending or receiving, so close() gets through from another
 * thread while a job waits. An outgoing channel must finish open() before its first send, and
 * closing is final, as closed_ is not reset.
 */
#include "handoff/LocalChannel.h"

#include "core/async/Awaitables.h"
#include "core/base/BundleIdentifier.h"
#include "core/base/MutexLock.h"

namespace nolt {

LocalChannel::LocalChannel(std::unique_ptr<TLSConnection> connection, double timeout)
    : timeout_(timeout), connection_(std::move(connection)), queue_(BundleIdentifier::followedBy(".handoff.channel")) {}

LocalChannel::LocalChannel(TLSContext context, TLSConnection::Endpoint endpoint, double timeout)
    : context_(std::move(context)), endpoint_(std::move(endpoint)), timeout_(timeout),
      queue_(BundleIdentifier::followedBy(".handoff.channel")) {}

// Closing first lets a job still waiting on the connection end, so joining the queue need not sit
// out the time-out.
LocalChannel::~LocalChannel() { close(); }

std::expected<std::unique_ptr<LocalChannel>, HandoffError> LocalChannel::outgoing(TLSConnection::Endpoint endpoint,
                                                                                  const UUID& pairID,
                                                                                  std::span<const std::uint8_t> key,
                                                                                  double timeout) {
    auto context = TLSContext::client(pairID, key);
    if (!context) return std::unexpected(context.error());
    // Plain new, because the constructor is private and std::make_unique could not call it.
    return std::unique_ptr<LocalChannel>(new LocalChannel(std::move(*context), std::move(endpoint), timeout));
}

void LocalChannel::close() {
    MutexLock lock(mutex_);
    closed_ = true;
    if (connection_) connection_->close();
}

// Hands out the raw pointer so that callers wait on it without holding the lock. It stays valid
// after close(), because connection_ is set once and then kept until the channel is destroyed.
TLSConnection* LocalChannel::connection() {
    MutexLock lock(mutex_);
    return connection_.get();
}

std::expected<void, HandoffError> LocalChannel::connect() {
    {
        MutexLock lock(mutex_);
        if (closed_) return handoffFailure(LocalHandoffError::disconnected);
        // An accepted channel leaves here, so the context_ it was made without is not dereferenced
        // below.
        if (connection_) return {};
    }
    auto made = TLSConnection::connect(*context_, endpoint_, timeout());
    if (!made) return std::unexpected(made.error());
    TLSConnection* connection = made->get();
    {
        // A close() during the unlocked connect finds no connection_ to close and can only set
        // closed_. Without this second check the channel would open after it had been closed.
        MutexLock lock(mutex_);
        if (closed_) return handoffFailure(LocalHandoffError::disconnected);
        connection_ = std::move(*made);
    }
    // The connection is stored before its handshake so that close() can reach it while the
    // handshake waits.
    return connection->handshake(timeout());
}

std::expected<LocalMessage, HandoffError> LocalChannel::read() {
    TLSConnection* open = connection();
    if (open == nullptr) return handoffFailure(LocalHandoffError::disconnected);
    std::expected<std::string, HandoffError> frame = open->receiveFrame(timeout());
    if (!frame) return std::unexpected(frame.error());
    std::expected<LocalMessage, HandoffError> received = LocalMessage::decode(*frame);
    if (!received) return received;
    // The version is checked before the kind, so an error message with version 2 gives
    // invalidMessage and its text is dropped.
    if (received->version != 1) return handoffFailure(LocalHandoffError::invalidMessage);
    if (received->kind == LocalMessage::Kind::error) {
        return handoffFailure(LocalRemoteError{received->message.value_or(message(LocalHandoffError::invalidMessage))});
    }
    return received;
}

std::expected<void, HandoffError> LocalChannel::write(const LocalMessage& message) {
    std::expected<std::string, HandoffError> bytes = message.encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return writeFrame(*bytes);
}

std::expected<void, HandoffError> LocalChannel::writeFrame(std::string_view frame) {
    TLSConnection* open = connection();
    if (open == nullptr) return handoffFailure(LocalHandoffError::disconnected);
    return open->sendFrame(frame, timeout());
}

// Each job is made before its co_await: g++ 12 copies a lambda written inside the co_await
// expression bitwise, which runs a captured value's destructor twice.
// A stop of the awaiting task closes the channel, which ends the blocking wait at once.
Task<std::expected<void, HandoffError>> LocalChannel::open() {
    const std::stop_token stop = co_await stopToken();
    // If the stop was requested earlier, the callback runs right here; the job is still queued,
    // and connect() then finds closed_ set and returns disconnected. A later stop runs it on the
    // thread that asks, not on queue_, which may be busy with the very wait it has to end.
    const std::stop_callback closing(stop, [this] { close(); });
    auto job = [this] { return connect(); };
    auto result = co_await runOn(queue_, std::move(job));
    co_return result;
}

Task<std::expected<void, HandoffError>> LocalChannel::send(LocalMessage message) {
    const std::stop_token stop = co_await stopToken();
    const std::stop_callback closing(stop, [this] { close(); });
    auto job = [this, message = std::move(message)] { return write(message); };
    auto result = co_await runOn(queue_, std::move(job));
    co_return result;
}

Task<std::expected<LocalMessage, HandoffError>> LocalChannel::receive() {
    const std::stop_token stop = co_await stopToken();
    const std::stop_callback closing(stop, [this] { close(); });
    auto job = [this] { return read(); };
    auto result = co_await runOn(queue_, std::move(job));
    co_return result;
}

Task<std::expected<LocalMessage, HandoffError>> LocalChannel::answer(LocalMessage reply) {
    const std::stop_token stop = co_await stopToken();
    const std::stop_callback closing(stop, [this] { close(); });
    auto job = [this,
                reply = std::move(reply)](const std::stop_token& stopped) -> std::expected<LocalMessage, HandoffError> {
        if (std::expected<void, HandoffError> sent = write(reply); !sent) return std::unexpected(sent.error());
        if (stopped.stop_requested()) return handoffFailure(LocalHandoffError::disconnected);
        return read();
    };
    auto result = co_await runOn(queue_, std::move(job));
    co_return result;
}

Task<std::expected<LocalMessage, HandoffError>> LocalChannel::exchange(std::string frame,
                                                                       std::move_only_function<void()> meanwhile) {
    const std::stop_token stop = co_await stopToken();
    const std::stop_callback closing(stop, [this] { close(); });
    // The job is mutable because a move_only_function<void()> can only be called when it is not
    // const.
    auto job = [this, frame = std::move(frame), meanwhile = std::move(meanwhile)](
                   const std::stop_token& stopped) mutable -> std::expected<LocalMessage, HandoffError> {
        if (std::expected<void, HandoffError> sent = writeFrame(frame); !sent) return std::unexpected(sent.error());
        if (stopped.stop_requested()) return handoffFailure(LocalHandoffError::disconnected);
        // read() takes its time-out when it starts, so the time spent here does not count against
        // the peer's answer.
        if (meanwhile) meanwhile();
        return read();
    };
    auto result = co_await runOn(queue_, std::move(job));
    co_return result;
}

}  // namespace nolt
