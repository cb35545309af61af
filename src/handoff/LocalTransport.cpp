#include "handoff/LocalTransport.h"

#include "core/base/MutexLock.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace nolt {

namespace {

// TLS_AES_128_GCM_SHA256: the one TLS 1.3 suite both ends offer, so the pre-shared key's
// session and the handshake always agree on the hash.
constexpr unsigned char kSuite[] = {0x13, 0x01};
// TLS_PSK_WITH_AES_128_GCM_SHA256 (0x00A8): the one TLS 1.2 suite, which every recorder offers.
constexpr const char* kTLS12Suite = "PSK-AES128-GCM-SHA256";
constexpr unsigned char kProtocols[] = {15, 'n', 'o', 'l', 't', '-', 'h', 'a', 'n', 'd', 'o', 'f', 'f', '-', 'v', '1'};
static_assert(sizeof kProtocols == 1 + LocalTransport::applicationProtocol.size());

int stateIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// The session that carries one pre-shared key, as TLS 1.3 external PSKs are given to OpenSSL.
SSL_SESSION* sessionFor(SSL* ssl, const LocalTransport::Key& key) {
    const SSL_CIPHER* cipher = SSL_CIPHER_find(ssl, kSuite);
    SSL_SESSION* session = SSL_SESSION_new();
    if (cipher == nullptr || session == nullptr || SSL_SESSION_set1_master_key(session, key.data(), key.size()) != 1 ||
        SSL_SESSION_set_cipher(session, cipher) != 1 ||
        SSL_SESSION_set_protocol_version(session, TLS1_3_VERSION) != 1) {
        SSL_SESSION_free(session);
        return nullptr;
    }
    return session;
}

SSL_CTX* makeContext(const SSL_METHOD* method) {
    SSL_CTX* context = SSL_CTX_new(method);
    // TLS 1.3 is chosen whenever both ends offer it; a recorder that offers only TLS 1.2 gets
    // its one pre-shared-key suite.
    if (context == nullptr || SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_max_proto_version(context, TLS1_3_VERSION) != 1 ||
        SSL_CTX_set_ciphersuites(context, "TLS_AES_128_GCM_SHA256") != 1 ||
        SSL_CTX_set_cipher_list(context, kTLS12Suite) != 1 || SSL_CTX_set1_groups_list(context, "X25519") != 1) {
        std::abort();
    }
    // Under TLS 1.3 psk_dhe_ke only: a key exchange without ephemeral keys is never accepted.
    SSL_CTX_clear_options(context, SSL_OP_ALLOW_NO_DHE_KEX);
    // No session tickets and no session cache: every connection proves the pair key afresh, so a
    // forgotten device cannot come back by resuming.
    SSL_CTX_set_num_tickets(context, 0);
    SSL_CTX_set_options(context, SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    SSL_CTX_set_mode(context, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // A peer that closes without a farewell has disconnected; the frames' own lengths show a
    // cut-off message.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    return context;
}

}  // namespace

struct TLSContext::State {
    bool server = false;
    // Client: its one identity and key.
    std::string identity;
    LocalTransport::Key key{};
    // Server: the live key map and who hears of failed handshakes.
    std::shared_ptr<const ListenerKeys> keys;
    FailedHandshake failed;
};

namespace {

TLSContext::State* stateOf(SSL* ssl) {
    return static_cast<TLSContext::State*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), stateIndex()));
}

int useSession(SSL* ssl, const EVP_MD* digest, const unsigned char** identity, std::size_t* identityLength,
               SSL_SESSION** session) {
    const TLSContext::State* state = stateOf(ssl);
    *session = sessionFor(ssl, state->key);
    if (*session == nullptr) return 0;
    // A second call after a HelloRetryRequest names the hash the server chose; ours has one.
    if (digest != nullptr && SSL_CIPHER_get_handshake_digest(SSL_SESSION_get0_cipher(*session)) != digest) {
        SSL_SESSION_free(*session);
        *session = nullptr;
        return 0;
    }
    *identity = reinterpret_cast<const unsigned char*>(state->identity.data());
    *identityLength = state->identity.size();
    return 1;
}

// TLS 1.2: the client's one identity and key.
unsigned int useKey(SSL* ssl, const char*, char* identity, unsigned int identityRoom, unsigned char* key,
                    unsigned int keyRoom) {
    const TLSContext::State* state = stateOf(ssl);
    if (state->identity.size() >= identityRoom || state->key.size() > keyRoom) return 0;
    std::memcpy(identity, state->identity.c_str(), state->identity.size() + 1);
    std::memcpy(key, state->key.data(), state->key.size());
    return static_cast<unsigned int>(state->key.size());
}

// The listener's key for the identity a client presented, under either TLS version.
std::optional<LocalTransport::Key> keyFor(SSL* ssl, std::string_view identity) {
    // An identity is the exact upper-case text: a lower-case one names no key.
    const std::optional<UUID> pairID = UUID::parse(identity);
    if (!pairID || pairID->text() != identity) return std::nullopt;
    // The connection keeps what was presented, for its report of a failed handshake.
    if (auto* presented = static_cast<std::optional<UUID>*>(SSL_get_app_data(ssl))) *presented = pairID;
    return stateOf(ssl)->keys->find(*pairID);
}

// TLS 1.3.
int findSession(SSL* ssl, const unsigned char* identity, std::size_t identityLength, SSL_SESSION** session) {
    *session = nullptr;
    const std::optional<LocalTransport::Key> key =
        keyFor(ssl, std::string_view(reinterpret_cast<const char*>(identity), identityLength));
    // Without a session the handshake goes on without a key and fails: the listener holds no
    // certificate.
    if (!key) return 1;
    *session = sessionFor(ssl, *key);
    return *session != nullptr ? 1 : 0;
}

// TLS 1.2; no key (0) ends the handshake with unknown_psk_identity.
unsigned int findKey(SSL* ssl, const char* identity, unsigned char* key, unsigned int keyRoom) {
    const std::optional<LocalTransport::Key> found = keyFor(ssl, identity);
    if (!found || found->size() > keyRoom) return 0;
    std::memcpy(key, found->data(), found->size());
    return static_cast<unsigned int>(found->size());
}

int selectProtocol(SSL*, const unsigned char** out, unsigned char* outLength, const unsigned char* offered,
                   unsigned int offeredLength, void*) {
    unsigned char* chosen = nullptr;
    if (SSL_select_next_proto(&chosen, outLength, kProtocols, sizeof kProtocols, offered, offeredLength) !=
        OPENSSL_NPN_NEGOTIATED) {
        return SSL_TLSEXT_ERR_ALERT_FATAL;  // no_application_protocol
    }
    *out = chosen;
    return SSL_TLSEXT_ERR_OK;
}

}  // namespace

std::string LocalTransport::serviceName(const UUID& deviceID) { return "Nolt-" + deviceID.text(); }

std::expected<void, HandoffError> ListenerKeys::replace(const std::map<UUID, std::vector<std::uint8_t>>& keys) {
    std::map<UUID, LocalTransport::Key> next;
    for (const auto& [pairID, bytes] : keys) {
        if (bytes.size() != LocalTransport::Key().size()) return handoffFailure(LocalHandoffError::notPaired);
        std::copy(bytes.begin(), bytes.end(), next[pairID].begin());
    }
    MutexLock lock(mutex_);
    keys_ = std::move(next);
    return {};
}

void ListenerKeys::set(const UUID& pairID, const LocalTransport::Key& key) {
    MutexLock lock(mutex_);
    keys_[pairID] = key;
}

std::optional<LocalTransport::Key> ListenerKeys::find(const UUID& pairID) const {
    MutexLock lock(mutex_);
    const auto found = keys_.find(pairID);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

bool ListenerKeys::empty() const {
    MutexLock lock(mutex_);
    return keys_.empty();
}

TLSContext::TLSContext(SSL_CTX* context, std::shared_ptr<State> state)
    : context_(context, SSL_CTX_free), state_(std::move(state)) {
    if (SSL_CTX_set_ex_data(context, stateIndex(), state_.get()) != 1) std::abort();
}

std::expected<TLSContext, HandoffError> TLSContext::client(const UUID& pairID, std::span<const std::uint8_t> key) {
    auto state = std::make_shared<State>();
    if (key.size() != state->key.size()) return handoffFailure(LocalHandoffError::notPaired);
    state->identity = pairID.text();
    std::copy(key.begin(), key.end(), state->key.begin());
    SSL_CTX* context = makeContext(TLS_client_method());
    SSL_CTX_set_psk_use_session_callback(context, useSession);
    SSL_CTX_set_psk_client_callback(context, useKey);
    if (SSL_CTX_set_alpn_protos(context, kProtocols, sizeof kProtocols) != 0) std::abort();
    return TLSContext(context, std::move(state));
}

TLSContext TLSContext::server(std::shared_ptr<const ListenerKeys> keys, FailedHandshake failed) {
    auto state = std::make_shared<State>();
    state->server = true;
    state->keys = std::move(keys);
    state->failed = std::move(failed);
    SSL_CTX* context = makeContext(TLS_server_method());
    SSL_CTX_set_psk_find_session_callback(context, findSession);
    SSL_CTX_set_psk_server_callback(context, findKey);
    SSL_CTX_set_alpn_select_cb(context, selectProtocol, nullptr);
    return TLSContext(context, std::move(state));
}

bool TLSContext::isServer() const { return state_->server; }

void TLSContext::reportFailedHandshake(std::optional<UUID> identity) const {
    if (state_->failed) state_->failed(identity);
}

}  // namespace nolt
