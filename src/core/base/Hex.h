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

}  // namespace nolt::Hex
