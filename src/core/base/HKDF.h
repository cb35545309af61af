// HKDF-SHA256 (RFC 5869, extract then expand) on OpenSSL 3 EVP, for keys derived from a shared
// secret or a short code. Plain function: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nolt::HKDF {

// The largest output RFC 5869 allows with SHA-256 (255 blocks of 32 bytes).
inline constexpr std::size_t kMaximumLength = 255 * 32;

// `length` bytes of output keying material; `length` must be 1 to kMaximumLength (a caller's
// constant: anything else aborts). An empty salt is the RFC's default salt of zeros.
std::vector<std::uint8_t> sha256(std::span<const std::uint8_t> inputKey, std::span<const std::uint8_t> salt,
                                 std::span<const std::uint8_t> info, std::size_t length);

}  // namespace nolt::HKDF
