// AES-256-GCM authenticated encryption on OpenSSL 3 EVP, with a 12-byte nonce and a 16-byte
// tag. The caller gives a nonce that never repeats under one key. Plain functions: any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

}  // namespace nolt::AESGCM
