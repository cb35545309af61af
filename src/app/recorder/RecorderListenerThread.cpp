/*
 * Accepts connections in a blocking loop on one thread and passes each to the `accepted_` callback
 * there. Listening begins before the thread exists, so start() can return a failure to listen
 * directly.
 */
#include "app/recorder/RecorderListenerThread.h"

#include <chrono>
#include <variant>

namespace nolt {

std::expected<std::unique_ptr<RecorderListenerThread>, HandoffError> RecorderListenerThread::start(
    TLSContext context, const std::string& address, double handshakeTimeout, Accepted accepted) {
    auto listener = LocalListener::listen(std::move(context), address);
    if (!listener) return std::unexpected(listener.error());
    return std::unique_ptr<RecorderListenerThread>(
        new RecorderListenerThread(std::move(*listener), handshakeTimeout, std::move(accepted)));
}

RecorderListenerThread::RecorderListenerThread(std::unique_ptr<LocalListener> listener, double handshakeTimeout,
                                               Accepted accepted)
    : listener_(std::move(listener)), handshakeTimeout_(handshakeTimeout), accepted_(std::move(accepted)) {
    // Started in the body, once every member run() reads is initialised.
    thread_ = std::thread([this] { run(); });
}

RecorderListenerThread::~RecorderListenerThread() {
    // Set before close(): when the closed listener makes next() fail, run() must already see the
    // flag, or it would go on looping and join() would never return.
    closing_.store(true);
    listener_->close();
    thread_.join();
}

void RecorderListenerThread::run() {
    for (;;) {
        auto connection = listener_->next(handshakeTimeout_);
        if (connection) {
            // Runs on this thread, so a slow callback delays the next accept, and one that waits
            // for the destroying thread would deadlock with join().
            accepted_(std::move(*connection));
            continue;
        }
        // Only closing ends the waiting; a failed handshake is that connection's alone.
        if (closing_.load()) return;
        // A refused accept (no descriptors left) is not retried in a tight loop.
        if (std::holds_alternative<NetworkError>(connection.error()))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace nolt
