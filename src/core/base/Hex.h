// Hexadecimal text of bytes: lower-case for digests and random file-name suffixes, upper-case
// for identifiers (UUID's canonical text). Pure functions: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nolt::Hex {

// Two lower-case digits per byte, in order.
std::string lowerCase(std::span<const std::uint8_t> bytes);

// Two upper-case digits per byte, in order.
std::string upperCase(std::span<const std::uint8_t> bytes);

// Writes the digits of `bytes` from `out`, which holds room for 2 * bytes.size() characters,
// and returns the end of what it wrote: for texts that put digits among other characters.
// Inline, as identifiers are written by the thousand.
inline char* writeUpperCase(std::span<const std::uint8_t> bytes, char* out);

namespace detail {

inline constexpr char kLowerDigits[] = "0123456789abcdef";
inline constexpr char kUpperDigits[] = "0123456789ABCDEF";

inline char* write(std::span<const std::uint8_t> bytes, const char (&digits)[17], char* out) {
    for (const std::uint8_t byte : bytes) {
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 0x0F];
    }
    return out;
}

}  // namespace detail

inline char* writeUpperCase(std::span<const std::uint8_t> bytes, char* out) {
    return detail::write(bytes, detail::kUpperDigits, out);
}

}  // namespace nolt::Hex
