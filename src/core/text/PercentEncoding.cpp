/*
 * Writes bytes as "%XX" and reads them back. Encoding has no failure case; decoding checks each
 * sequence and then the whole result, and returns either the complete text or nothing.
 */
#include "core/text/PercentEncoding.h"

#include "core/text/Utf8.h"

namespace nolt::PercentEncoding {

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string encoded(std::string_view text, std::string_view alsoAllowed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isUnreserved(c) || alsoAllowed.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            // With a signed char, a byte above 0x7F would give a negative table index; "é" is C3
            // A9 and becomes "%C3%A9".
            const auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // A missing or bad digit is -1, so "%4" at the end fails without a read past it; "%2B"
        // gives 2 * 16 + 11 = 43, "+".
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Checked on the whole, because one character may span several sequences, as "%C3%A9" does.
    if (!Utf8::isValid(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace nolt::PercentEncoding
