/*
 * Turns UTF-16 bytes into UTF-8 in one pass: each unit or surrogate pair becomes one scalar that
 * Utf8::append encodes, and the first unpaired surrogate ends the conversion without a result.
 */
#include "core/text/Utf16.h"

#include "core/text/Utf8.h"

namespace nolt::Utf16 {

std::optional<std::string> decoded(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    bool littleEndian = false;
    std::size_t at = 0;
    const auto unit = [&](std::size_t offset) {
        const auto first = static_cast<unsigned char>(bytes[offset]);
        const auto second = static_cast<unsigned char>(bytes[offset + 1]);
        return static_cast<char16_t>(littleEndian ? (second << 8) | first : (first << 8) | second);
    };
    if (bytes.size() >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (first == 0xFF && second == 0xFE) {
            littleEndian = true;
            at = 2;
        } else if (first == 0xFE && second == 0xFF) {
            at = 2;
        }
    }
    std::string out;
    out.reserve(bytes.size());
    while (at < bytes.size()) {
        const char16_t high = unit(at);
        at += 2;
        if (high < 0xD800 || high > 0xDFFF) {
            Utf8::append(out, high);
            continue;
        }
        // A low surrogate may not come first, nor a high one last. The size is even, so a unit
        // that starts before the end has both its bytes.
        if (high > 0xDBFF || at >= bytes.size()) return std::nullopt;
        const char16_t low = unit(at);
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        at += 2;
        // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        Utf8::append(out, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00));
    }
    return out;
}

}  // namespace nolt::Utf16
