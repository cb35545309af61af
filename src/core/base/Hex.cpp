/*
 * Both cases share one helper that sizes the string at two characters per byte and lets
 * detail::write fill it in place.
 */
#include "core/base/Hex.h"

namespace nolt::Hex {

namespace {

std::string written(std::span<const std::uint8_t> bytes, const char (&digits)[17]) {
    std::string text;
    text.resize_and_overwrite(bytes.size() * 2, [&](char* out, std::size_t) {
        // The end pointer less the start is the final length: 0x0A, 0xFF gives "0aff", 4.
        return static_cast<std::size_t>(detail::write(bytes, digits, out) - out);
    });
    return text;
}

}  // namespace

std::string lowerCase(std::span<const std::uint8_t> bytes) { return written(bytes, detail::kLowerDigits); }

std::string upperCase(std::span<const std::uint8_t> bytes) { return written(bytes, detail::kUpperDigits); }

}  // namespace nolt::Hex
