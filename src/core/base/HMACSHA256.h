// HMAC-SHA256 (RFC 2104) on OpenSSL 3 EVP, for proofs that a peer holds a shared key. The check
// compares in constant time, so a wrong code reveals nothing about how much of it was right.
// Plain functions: any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nolt::HMACSHA256 {

inline constexpr std::size_t kCodeSize = 32;
using Code = std::array<std::uint8_t, kCodeSize>;

Code code(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

// True when `candidate` is exactly the code of `message` under `key`; a code of another length
// is false. Never fails.
bool verifies(std::span<const std::uint8_t> candidate, std::span<const std::uint8_t> key,
              std::span<const std::uint8_t> message);

}  // namespace nolt::HMACSHA256
