#include "core/base/Base64.h"

#include <array>

namespace nolt::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> decodingTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::uint8_t value = 0; value < 64; ++value) {
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kValues = decodingTable();

}  // namespace

// Both directions write into storage sized once and check every digit of the whole groups with
// one test after the loop: a segment of the handoff is a hundred kilobytes of Base64, and a
// push_back and a branch per character made these the channel's slowest step.
std::string encode(std::span<const std::uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* to = out.data();
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[at]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
        to[0] = kAlphabet[(group >> 18) & 63];
        to[1] = kAlphabet[(group >> 12) & 63];
        to[2] = kAlphabet[(group >> 6) & 63];
        to[3] = kAlphabet[group & 63];
        to += 4;
    }
    const std::size_t rest = bytes.size() - at;
    if (rest > 0) {
        const std::uint32_t group =
            (std::uint32_t{bytes[at]} << 16) | (rest == 2 ? std::uint32_t{bytes[at + 1]} << 8 : 0);
        to[0] = kAlphabet[(group >> 18) & 63];
        to[1] = kAlphabet[(group >> 12) & 63];
        to[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        to[3] = '=';
    }
    return out;
}

std::string encode(std::string_view bytes) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>();
    const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t* to = out.data();
    // Every group but the last has four alphabet digits; kInvalid is the only value with its
    // top bit set, so one test of all values or-ed together finds any other character.
    std::uint32_t seen = 0;
    const std::size_t last = text.size() - 4;
    for (std::size_t at = 0; at < last; at += 4) {
        const std::uint32_t a = kValues[in[at]], b = kValues[in[at + 1]], c = kValues[in[at + 2]],
                            d = kValues[in[at + 3]];
        seen |= a | b | c | d;
        const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
        to[0] = static_cast<std::uint8_t>(group >> 16);
        to[1] = static_cast<std::uint8_t>(group >> 8);
        to[2] = static_cast<std::uint8_t>(group);
        to += 3;
    }
    if ((seen & 0x80) != 0) return std::nullopt;
    const std::size_t digits = 4 - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint8_t value = 0;
        if (i < digits) {
            value = kValues[in[last + i]];
            if (value == kInvalid) return std::nullopt;
        }
        group = (group << 6) | value;
    }
    // A padded group that sets bits past its last byte is another text for the same bytes.
    if (padding == 1 && (group & 0xFF) != 0) return std::nullopt;
    if (padding == 2 && (group & 0xFFFF) != 0) return std::nullopt;
    to[0] = static_cast<std::uint8_t>(group >> 16);
    if (digits > 2) to[1] = static_cast<std::uint8_t>(group >> 8);
    if (digits > 3) to[2] = static_cast<std::uint8_t>(group);
    return out;
}

}  // namespace nolt::Base64
