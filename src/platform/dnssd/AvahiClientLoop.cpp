/*
 * Runs Avahi's poll thread and keeps a client alive on it, telling the owner through three
 * handlers whether a daemon is running, registering or gone. connectOnce() arms a single timer
 * whose callback creates the client, and a failed or dead client arms the same timer again.
 * Clients are therefore created on the poll thread, and replaced ones are freed there. Owners
 * guard their own state with Lock, which holds the same mutex the poll thread holds while it runs
 * callbacks.
 */
#include "platform/dnssd/AvahiClientLoop.h"

#include <avahi-client/client.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>
#include <avahi-common/timeval.h>

namespace nolt {

namespace {

// A client that could not even reach the system bus is tried again this often.
constexpr int noBusRetryMilliseconds = 1000;

// The three errors that mean no daemon or bus can be reached become unavailable; others, such as
// lack of memory, become failed.
DNSSDError errorFor(int avahiError) {
    bool absent =
        avahiError == AVAHI_ERR_NO_DAEMON || avahiError == AVAHI_ERR_DISCONNECTED || avahiError == AVAHI_ERR_DBUS_ERROR;
    return {absent ? DNSSDError::Kind::unavailable : DNSSDError::Kind::failed, avahi_strerror(avahiError)};
}

}  // namespace

struct AvahiClientLoop::Callbacks {
    static void clientChanged(AvahiClient* client, AvahiClientState state, void* self);
    static void retry(AvahiTimeout* timeout, void* self);
};

AvahiClientLoop::AvahiClientLoop(Handlers handlers) : handlers_(std::move(handlers)) {
    poll_ = avahi_threaded_poll_new();
    if (poll_ == nullptr) {
        // Runs inside the constructor, before the owner has stored its pointer to this loop, so a
        // gone handler must not use that pointer. With poll_ null, connectOnce() and Lock do
        // nothing.
        handlers_.gone({DNSSDError::Kind::failed, "Avahi's event loop could not be made"});
        return;
    }
    const AvahiPoll* api = avahi_threaded_poll_get(poll_);
    // Created without a time, so it stays idle until reconnectSoon() arms it.
    retry_ = api->timeout_new(api, nullptr, &Callbacks::retry, this);
    if (avahi_threaded_poll_start(poll_) < 0)
        handlers_.gone({DNSSDError::Kind::failed, "Avahi's event loop did not start"});
}

AvahiClientLoop::~AvahiClientLoop() {
    if (poll_ == nullptr) return;
    // The thread must end first, so that no callback runs while the client is freed; the client
    // goes before the poll it is attached to.
    avahi_threaded_poll_stop(poll_);
    if (client_ != nullptr) avahi_client_free(client_);
    avahi_threaded_poll_free(poll_);
}

void AvahiClientLoop::connect() {
    int error = 0;
    // NO_FAIL: with the bus up but no daemon, the client waits for one instead of failing.
    AvahiClient* client =
        avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, &Callbacks::clientChanged, this, &error);
    if (client == nullptr) {
        gone(errorFor(error));
        reconnectSoon(noBusRetryMilliseconds);
        return;
    }
    client_ = client;
}

void AvahiClientLoop::connectOnce() {
    if (poll_ == nullptr || connecting_) return;
    connecting_ = true;
    reconnectSoon(0);  // on the poll's thread, like every later attempt
}

void AvahiClientLoop::gone(DNSSDError error) {
    // Repeated attempts that fail with the same error are told once. A running daemon clears
    // told_, so its next loss is told again.
    if (told_ == error) return;
    told_ = error;
    handlers_.gone(error);
}

void AvahiClientLoop::reconnectSoon(int milliseconds) {
    timeval when{};
    avahi_elapse_time(&when, static_cast<unsigned>(milliseconds), 0);
    const AvahiPoll* api = avahi_threaded_poll_get(poll_);
    // Replaces any time already set, so two requests lead to one attempt.
    api->timeout_update(retry_, &when);
}

void AvahiClientLoop::Callbacks::retry(AvahiTimeout*, void* self) {
    auto& loop = *static_cast<AvahiClientLoop*>(self);
    const AvahiPoll* api = avahi_threaded_poll_get(loop.poll_);
    // Disarmed before connect(), which may arm the timer again; doing it afterwards would cancel
    // that retry.
    api->timeout_update(loop.retry_, nullptr);
    if (loop.client_ != nullptr) {
        // Also frees the groups and browsers made from this client. Owners have already dropped
        // their pointers to them in the gone handler.
        avahi_client_free(loop.client_);
        loop.client_ = nullptr;
    }
    loop.connect();
}

void AvahiClientLoop::Callbacks::clientChanged(AvahiClient* client, AvahiClientState state, void* self) {
    auto& loop = *static_cast<AvahiClientLoop*>(self);
    switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            loop.told_.reset();
            loop.handlers_.running(client);
            break;
        case AVAHI_CLIENT_S_REGISTERING:
        case AVAHI_CLIENT_S_COLLISION: loop.handlers_.registering(); break;
        // This client stays and moves on by itself when a daemon appears, so no reconnect is
        // scheduled.
        case AVAHI_CLIENT_CONNECTING: loop.gone({DNSSDError::Kind::unavailable, "avahi-daemon is not running"}); break;
        case AVAHI_CLIENT_FAILURE:
            // The client is dead (the daemon went away); a new one waits for the next daemon. It
            // is freed from the poll, not from inside its own callback.
            loop.gone(errorFor(avahi_client_errno(client)));
            loop.reconnectSoon(0);
            break;
    }
}

// Not for use inside a handler or callback: the poll thread already holds this mutex there.
AvahiClientLoop::Lock::Lock(AvahiClientLoop& loop) : poll_(loop.poll_) {
    if (poll_ != nullptr) avahi_threaded_poll_lock(poll_);
}

AvahiClientLoop::Lock::~Lock() {
    if (poll_ != nullptr) avahi_threaded_poll_unlock(poll_);
}

}  // namespace nolt
