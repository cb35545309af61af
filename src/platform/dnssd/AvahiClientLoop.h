// The connection to avahi-daemon that AvahiAdvertiser and AvahiBrowser share the shape of: an
// Avahi threaded poll and a client that waits while the daemon is absent and is made afresh
// when the daemon goes away, so a restart of the daemon is survived. The owner is told when the
// daemon serves (make entry groups and browsers with that client), when its host name is being
// registered again (reset entry groups), and when the client is gone (everything made with it is
// freed: forget it). A reason for the client being gone is told once, not at every retry.
//
// Threads: handlers run on the poll's thread. Any other thread touches the client or what was
// made with it only while holding a Lock; the poll's thread must never take one (it deadlocks).
#pragma once

#include <functional>
#include <optional>

#include "platform/dnssd/DNSSDError.h"

struct AvahiClient;
struct AvahiThreadedPoll;
struct AvahiTimeout;

namespace nolt {

class AvahiClientLoop {
public:
    struct Handlers {
        std::function<void(AvahiClient*)> running;
        std::function<void()> registering;
        std::function<void(const DNSSDError&)> gone;
    };

    // Starts the poll's thread; a poll that cannot start is DNSSDError::failed, reported
    // through `gone` on the calling thread.
    explicit AvahiClientLoop(Handlers handlers);
    ~AvahiClientLoop();
    AvahiClientLoop(const AvahiClientLoop&) = delete;
    AvahiClientLoop& operator=(const AvahiClientLoop&) = delete;

    // Connects for the first time (later calls do nothing), so that the handlers the owner's
    // user set are in place when the first is called. Call with a Lock held.
    void connectOnce();

    class Lock {
    public:
        explicit Lock(AvahiClientLoop& loop);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        AvahiThreadedPoll* poll_;
    };

private:
    struct Callbacks;  // Avahi's C callbacks, with its exact types
    friend struct Callbacks;
    void connect();
    void reconnectSoon(int milliseconds);
    void gone(DNSSDError error);

    Handlers handlers_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiTimeout* retry_ = nullptr;
    bool connecting_ = false;
    std::optional<DNSSDError> told_;  // what `gone` was last told, until the daemon serves
};

}  // namespace nolt
