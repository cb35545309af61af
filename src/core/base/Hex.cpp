#include "core/base/Hex.h"

namespace nolt::Hex {

namespace {

std::string written(std::span<const std::uint8_t> bytes, const char (&digits)[17]) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

}  // namespace

std::string lowerCase(std::span<const std::uint8_t> bytes) { return written(bytes, "0123456789abcdef"); }

std::string upperCase(std::span<const std::uint8_t> bytes) { return written(bytes, "0123456789ABCDEF"); }

}  // namespace nolt::Hex
