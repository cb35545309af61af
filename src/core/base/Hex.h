// Lower-case hexadecimal text of bytes, used for digests and random file-name suffixes.
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nolt::Hex {

// Two lower-case digits per byte, in order.
std::string lowerCase(std::span<const std::uint8_t> bytes);

}  // namespace nolt::Hex
