#include "core/base/UUID.h"

#include <array>
#include <cstring>
#include <string_view>
#include <tuple>

#include "core/base/SHA256.h"
#include "core/base/SecureRandom.h"

namespace nolt {

namespace {

constexpr std::size_t kTextLength = std::tuple_size_v<UUID::Characters>;

// Where the two digits of each byte start in the canonical text, around the hyphens.
constexpr std::array<std::uint8_t, 16> kBytePositions = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
constexpr std::array<std::size_t, 4> kHyphenPositions = {8, 13, 18, 23};

// The value of each hexadecimal digit (of either case, or upper case alone); every other
// character has its high nibble set, so one test of all values ORed together finds any of them.
constexpr std::uint8_t kNotDigit = 0xF0;
constexpr std::array<std::uint8_t, 256> digitValues(bool lowerCase) {
    std::array<std::uint8_t, 256> values;
    values.fill(kNotDigit);
    for (std::uint8_t i = 0; i < 10; ++i) values['0' + i] = i;
    for (std::uint8_t i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<std::uint8_t>(10 + i);
        if (lowerCase) values['a' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}
constexpr std::array<std::uint8_t, 256> kEitherCase = digitValues(true);
constexpr std::array<std::uint8_t, 256> kUpperCase = digitValues(false);

// Each byte's two upper-case digits, copied in one move: documents write identifiers by the
// thousand.
constexpr std::array<std::array<char, 2>, 256> kDigitPairs = [] {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {digits[byte >> 4], digits[byte & 0x0F]};
    return pairs;
}();

std::optional<UUID> parseWith(std::string_view text, const std::array<std::uint8_t, 256>& digits) {
    if (text.size() != kTextLength) return std::nullopt;
    for (const std::size_t hyphen : kHyphenPositions) {
        if (text[hyphen] != '-') return std::nullopt;
    }
    const auto value = [&](std::size_t at) { return digits[static_cast<unsigned char>(text[at])]; };
    UUID::Bytes bytes;
    std::uint8_t values = 0;  // every digit value ORed, to find a non-digit after the loop
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t high = value(kBytePositions[i]);
        const std::uint8_t low = value(kBytePositions[i] + 1);
        values |= high | low;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if ((values & kNotDigit) != 0) return std::nullopt;
    return UUID(bytes);
}

}  // namespace

namespace {

UUID versionFour(UUID::Bytes bytes) {
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return UUID(bytes);
}

}  // namespace

UUID UUID::random() {
    Bytes bytes;
    SecureRandom::fill(bytes);
    return versionFour(bytes);
}

std::vector<UUID> UUID::random(std::size_t count) {
    std::vector<std::uint8_t> pool(count * sizeof(Bytes));
    SecureRandom::fill(pool);
    std::vector<UUID> ids;
    ids.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        Bytes bytes;
        std::memcpy(bytes.data(), pool.data() + index * bytes.size(), bytes.size());
        ids.push_back(versionFour(bytes));
    }
    return ids;
}

UUID UUID::derived(std::string_view text) {
    SHA256::Digest digest = SHA256::digest(text);
    Bytes bytes;
    std::memcpy(bytes.data(), digest.data(), bytes.size());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return UUID(bytes);
}

std::optional<UUID> UUID::parse(std::string_view text) { return parseWith(text, kEitherCase); }

std::optional<UUID> UUID::parseCanonical(std::string_view text) { return parseWith(text, kUpperCase); }

UUID::Characters UUID::characters() const {
    Characters text;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        std::memcpy(text.data() + kBytePositions[i], kDigitPairs[bytes_[i]].data(), 2);
    }
    for (const std::size_t hyphen : kHyphenPositions) text[hyphen] = '-';
    return text;
}

std::string UUID::text() const {
    const Characters text = characters();
    return std::string(text.data(), text.size());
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
