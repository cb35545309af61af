#include "core/base/UUID.h"

#include <cstring>

#include "core/base/Hex.h"
#include "core/base/SHA256.h"
#include "core/base/SecureRandom.h"

namespace nolt {

namespace {

constexpr std::size_t kTextLength = 36;

bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

UUID UUID::random() {
    Bytes bytes;
    SecureRandom::fill(bytes);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return UUID(bytes);
}

UUID UUID::derived(std::string_view text) {
    SHA256::Digest digest = SHA256::digest(text);
    Bytes bytes;
    std::memcpy(bytes.data(), digest.data(), bytes.size());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return UUID(bytes);
}

std::optional<UUID> UUID::parse(std::string_view text) {
    if (text.size() != kTextLength) return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < kTextLength; ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = hexValue(text[i]);
        if (value < 0) return std::nullopt;
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (value << (nibble % 2 == 0 ? 4 : 0)));
        ++nibble;
    }
    return UUID(bytes);
}

std::string UUID::text() const {
    std::string text = Hex::upperCase(bytes_);
    // Hyphens after bytes 4, 6, 8 and 10, inserted from the back so earlier places stay put.
    static constexpr std::size_t kHyphenDigits[] = {20, 16, 12, 8};
    for (std::size_t digit : kHyphenDigits) text.insert(digit, 1, '-');
    return text;
}

}  // namespace nolt

std::size_t std::hash<nolt::UUID>::operator()(const nolt::UUID& id) const noexcept {
    // Both random and derived identifiers are uniformly spread, so folding the halves suffices.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, id.bytes().data(), 8);
    std::memcpy(&low, id.bytes().data() + 8, 8);
    return static_cast<std::size_t>(high ^ low);
}
