// The local handoff listener of the devices center, waiting for connections on a thread of its
// own: each connection whose TLS handshake succeeded goes to `accepted` (on that thread); a
// failed handshake goes to the context's report, and the waiting goes on. Destroying it closes
// the listener and joins the thread.
//
// Threads: made and destroyed on the owner's thread; `accepted` runs on the listener's.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "handoff/LocalListener.h"

namespace nolt {

class RecorderListenerThread {
public:
    using Accepted = std::function<void(std::unique_ptr<TLSConnection>)>;

    static std::expected<std::unique_ptr<RecorderListenerThread>, HandoffError> start(TLSContext context,
                                                                                      const std::string& address,
                                                                                      double handshakeTimeout,
                                                                                      Accepted accepted);
    ~RecorderListenerThread();
    RecorderListenerThread(const RecorderListenerThread&) = delete;
    RecorderListenerThread& operator=(const RecorderListenerThread&) = delete;

    std::uint16_t port() const { return listener_->port(); }

private:
    RecorderListenerThread(std::unique_ptr<LocalListener> listener, double handshakeTimeout, Accepted accepted);
    void run();

    std::unique_ptr<LocalListener> listener_;
    double handshakeTimeout_;
    Accepted accepted_;
    std::atomic<bool> closing_{false};
    std::thread thread_;
};

}  // namespace nolt
