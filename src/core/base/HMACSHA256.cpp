/*
 * Computes a code in one EVP_Q_mac call, and checks a candidate by computing the expected code
 * afresh and comparing the two. An OpenSSL failure or an unexpected length aborts, so false from
 * the check means a mismatch, not a failed computation.
 */
#include "core/base/HMACSHA256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace nolt::HMACSHA256 {

Code code(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    Code result{};
    std::size_t length = 0;
    // An empty key is a valid HMAC key; EVP wants a non-null pointer for it.
    static constexpr std::uint8_t kNoKey = 0;
    const std::uint8_t* keyBytes = key.empty() ? &kNoKey : key.data();
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, keyBytes, key.size(), message.data(), message.size(),
                  result.data(), result.size(), &length) == nullptr ||
        length != kCodeSize) {
        std::abort();
    }
    return result;
}

bool verifies(std::span<const std::uint8_t> candidate, std::span<const std::uint8_t> key,
              std::span<const std::uint8_t> message) {
    // Must come first: the comparison below reads kCodeSize bytes from the candidate, whatever its
    // size.
    if (candidate.size() != kCodeSize) return false;
    const Code expected = code(key, message);
    return CRYPTO_memcmp(expected.data(), candidate.data(), kCodeSize) == 0;
}

}  // namespace nolt::HMACSHA256
