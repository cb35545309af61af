/*
 * Wraps an OpenSSL key handle so that a private key can be made, its public half read and a secret
 * agreed with a peer. Both factories end in the private constructor, which stops the process on a
 * null handle, so the other methods use key_ unchecked. Trouble with the peer's key comes back as
 * an Error, while a failure around the own key or the context aborts.
 */
#include "core/base/X25519.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace nolt {

namespace {

using Context = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

}  // namespace

// Takes ownership of the handle. Copies of an X25519 share it, and the last one to go frees it.
X25519::X25519(EVP_PKEY* key) : key_(key, EVP_PKEY_free) {
    if (key == nullptr) std::abort();
}

X25519 X25519::generate() { return X25519(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519")); }

X25519 X25519::fromPrivateBytes(const Bytes& bytes) {
    return X25519(EVP_PKEY_new_raw_private_key_ex(nullptr, "X25519", nullptr, bytes.data(), bytes.size()));
}

X25519::Bytes X25519::publicKey() const {
    Bytes out{};
    // Capacity going in, bytes written coming out, hence the second check against kKeySize.
    std::size_t length = out.size();
    if (EVP_PKEY_get_raw_public_key(key_.get(), out.data(), &length) != 1 || length != kKeySize) std::abort();
    return out;
}

std::expected<X25519::Bytes, X25519::Error> X25519::sharedSecret(std::span<const std::uint8_t> peerPublicKey) const {
    if (peerPublicKey.size() != kKeySize) return std::unexpected(Error::invalidPublicKey);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> peer(
        EVP_PKEY_new_raw_public_key_ex(nullptr, "X25519", nullptr, peerPublicKey.data(), peerPublicKey.size()),
        EVP_PKEY_free);
    if (!peer) return std::unexpected(Error::invalidPublicKey);
    Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_derive_init(context.get()) != 1 ||
        EVP_PKEY_derive_set_peer(context.get(), peer.get()) != 1) {
        std::abort();
    }
    Bytes secret{};
    std::size_t length = secret.size();
    // OpenSSL itself refuses the all-zero result; the explicit check keeps that guarantee
    // whatever provider does the arithmetic.
    static constexpr Bytes kZero{};
    if (EVP_PKEY_derive(context.get(), secret.data(), &length) != 1 || length != kKeySize ||
        CRYPTO_memcmp(secret.data(), kZero.data(), kKeySize) == 0) {
        // The buffer may already hold output when a check fails, so it is wiped before leaving.
        OPENSSL_cleanse(secret.data(), secret.size());
        return std::unexpected(Error::lowOrderKey);
    }
    return secret;
}

}  // namespace nolt
