// What every listener and connection of the local handoff agrees on before the first message:
// the DNS-SD service type and instance name, the largest frame, and the TLS settings. TLS is
// keyed by an external pre-shared key per pair id (its identity is the id's 36 upper-case
// characters). TLS 1.3 in psk_dhe_ke mode over X25519, which gives forward secrecy, is chosen
// whenever the peer offers it; a recorder that offers only TLS 1.2 is served with the one
// suite every recorder has, TLS_PSK_WITH_AES_128_GCM_SHA256 (0x00A8). The one application
// protocol is "nolt-handoff-v1". No key is built in: keys come from pairing.
//
// A TLSContext is immutable once made and may be shared by connections on any thread. The
// listener's ListenerKeys may change while it runs (a pairing opens, a device is forgotten):
// each handshake reads the map as it is then.
#pragma once

#include "core/base/Mutex.h"
#include "core/base/UUID.h"
#include "handoff/HandoffError.h"

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>

typedef struct ssl_ctx_st SSL_CTX;

namespace nolt {

namespace LocalTransport {

using Key = std::array<std::uint8_t, 32>;

inline constexpr std::string_view serviceType = "_nolt-handoff._tcp";
inline constexpr std::size_t maximumFrame = 12'582'912;
inline constexpr std::string_view applicationProtocol = "nolt-handoff-v1";

// "Nolt-" and the computer's device id in upper case (41 characters).
std::string serviceName(const UUID& deviceID);

}  // namespace LocalTransport

// The pre-shared keys a listener accepts, by pair id. Any thread.
class ListenerKeys {
public:
    // Replaces the whole set; a key that is not 32 bytes is LocalHandoffError::notPaired and
    // leaves the set as it was.
    std::expected<void, HandoffError> replace(const std::map<UUID, std::vector<std::uint8_t>>& keys);
    // Sets one pair's key, in place of any it had.
    void set(const UUID& pairID, const LocalTransport::Key& key);
    std::optional<LocalTransport::Key> find(const UUID& pairID) const;
    bool empty() const;

private:
    mutable Mutex mutex_;
    std::map<UUID, LocalTransport::Key> keys_ GUARDED_BY(mutex_);
};

class TLSContext {
public:
    // Told of every handshake that failed, with the identity the client presented (none when it
    // presented none or one that is not a pair id), so pairing attempts can be counted. Called
    // on the connection's thread.
    using FailedHandshake = std::function<void(std::optional<UUID> identity)>;

    // An outgoing connection's settings with its one key; a key that is not 32 bytes is
    // LocalHandoffError::notPaired.
    static std::expected<TLSContext, HandoffError> client(const UUID& pairID, std::span<const std::uint8_t> key);
    // A listener's settings over its live key map.
    static TLSContext server(std::shared_ptr<const ListenerKeys> keys, FailedHandshake failed = {});

    SSL_CTX* get() const { return context_.get(); }
    bool isServer() const;
    // Reports a server connection's failed handshake; `identity` is what its client presented.
    void reportFailedHandshake(std::optional<UUID> identity) const;

    struct State;

private:
    TLSContext(SSL_CTX* context, std::shared_ptr<State> state);
    std::shared_ptr<SSL_CTX> context_;
    std::shared_ptr<State> state_;
};

}  // namespace nolt
