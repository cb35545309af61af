// AES-256-GCM authenticated encryption on OpenSSL 3 EVP, with a 12-byte nonce and a 16-byte
// tag. The caller gives a nonce that never repeats under one key. Plain functions: any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct evp_cipher_ctx_st;

namespace nolt::AESGCM {

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kTagSize = 16;

using Key = std::array<std::uint8_t, kKeySize>;
using Nonce = std::array<std::uint8_t, kNonceSize>;
using Tag = std::array<std::uint8_t, kTagSize>;

struct Sealed {
    std::vector<std::uint8_t> ciphertext;  // as long as the plaintext
    Tag tag;
};

Sealed seal(const Key& key, const Nonce& nonce, std::span<const std::uint8_t> plaintext,
            std::span<const std::uint8_t> associatedData);

// The plaintext, or none when the tag does not authenticate the ciphertext and associated
// data under this key and nonce (no partial plaintext is ever returned).
std::optional<std::vector<std::uint8_t>> open(const Key& key, const Nonce& nonce,
                                              std::span<const std::uint8_t> ciphertext, const Tag& tag,
                                              std::span<const std::uint8_t> associatedData);

// seal, writing the ciphertext into `ciphertext` (exactly as long as the plaintext; it may be
// the plaintext's own bytes), for callers that place it inside a larger buffer.
Tag sealInto(const Key& key, const Nonce& nonce, std::span<const std::uint8_t> plaintext,
             std::span<const std::uint8_t> associatedData, std::span<std::uint8_t> ciphertext);

// open in pieces, for a ciphertext too large to decrypt into memory at once: each update
// decrypts the next piece, and nothing is authentic until finish returns true, so the caller
// must discard everything it was given when it returns false. One thread at a time.
class Decryption {
public:
    Decryption(const Key& key, const Nonce& nonce, std::span<const std::uint8_t> associatedData);
    ~Decryption();
    Decryption(const Decryption&) = delete;
    Decryption& operator=(const Decryption&) = delete;

    // Decrypts `ciphertext` into `plaintext`, which is exactly as long.
    void update(std::span<const std::uint8_t> ciphertext, std::span<std::uint8_t> plaintext);
    // Whether `tag` authenticates the associated data and every piece given, in order.
    [[nodiscard]] bool finish(const Tag& tag);

private:
    evp_cipher_ctx_st* context_;
};

}  // namespace nolt::AESGCM
