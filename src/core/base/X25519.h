// X25519 key agreement (RFC 7748) on OpenSSL 3 EVP. A private key is made fresh or from its 32
// raw bytes, gives its raw public key, and agrees a shared secret with a peer's raw public key;
// a peer key of a small order, whose secret would be all zeros and known to anyone, is refused.
// A key belongs to one thread at a time; agreement leaves it unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>

typedef struct evp_pkey_st EVP_PKEY;

namespace nolt {

class X25519 {
public:
    static constexpr std::size_t kKeySize = 32;
    using Bytes = std::array<std::uint8_t, kKeySize>;

    enum class Error {
        invalidPublicKey,  // not 32 bytes
        lowOrderKey,       // a peer key whose agreement gives the all-zero secret
    };

    // A new private key from the system's secure random source.
    static X25519 generate();
    // The private key with these 32 raw bytes (clamped by the algorithm as RFC 7748 says).
    static X25519 fromPrivateBytes(const Bytes& bytes);

    Bytes publicKey() const;
    std::expected<Bytes, Error> sharedSecret(std::span<const std::uint8_t> peerPublicKey) const;

private:
    explicit X25519(EVP_PKEY* key);
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace nolt
