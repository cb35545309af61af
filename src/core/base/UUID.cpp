#include "core/base/UUID.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/base/ByteBlock.h"
#include "core/base/SHA256.h"
#include "core/base/SecureRandom.h"

namespace nolt {

namespace {

using ByteBlock::Block;
using ByteBlock::Marks;

constexpr std::size_t kTextLength = std::tuple_size_v<UUID::Characters>;

// Where the two digits of each byte start in the canonical text, around the hyphens.
constexpr std::array<std::uint8_t, 16> kBytePositions = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
constexpr std::array<std::size_t, 4> kHyphenPositions = {8, 13, 18, 23};

// Each byte's two upper-case digits, copied in one move: documents write identifiers by the
// thousand.
constexpr std::array<std::array<char, 2>, 256> kDigitPairs = [] {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {digits[byte >> 4], digits[byte & 0x0F]};
    return pairs;
}();

// The values of sixteen hexadecimal digits (of either case, or upper case alone), each in its
// lane; nothing when one lane holds another character. Identifiers are read by the thousand (a
// people file can hold 60,000), so every digit of a block is judged at once.
std::optional<Block> digitValues(Block characters, bool eitherCase) {
    constexpr std::uint8_t kLowerCaseBit = 0x20;
    const Block digits = characters - std::uint8_t{'0'};
    const Block letters =
        eitherCase ? (characters | kLowerCaseBit) - std::uint8_t{'a'} : characters - std::uint8_t{'A'};
    const Marks isDigit = digits < std::uint8_t{10};
    if (!ByteBlock::everyLane(isDigit | (letters < std::uint8_t{6}))) return std::nullopt;
    const Block digitLanes = std::bit_cast<Block>(isDigit);
    return (digits & digitLanes) | ((letters + std::uint8_t{10}) & ~digitLanes);
}

// The eight bytes that sixteen digit values spell, two digits to a byte, the first digit high.
std::array<std::uint8_t, 8> digitPairs(Block values) {
    using Pairs = std::uint16_t __attribute__((vector_size(16)));
    using Packed = std::uint8_t __attribute__((vector_size(8)));
    Pairs pairs;
    std::memcpy(&pairs, &values, sizeof pairs);
    // The first digit of a pair is the low byte of its 16 bits where the machine is little-endian.
    const Pairs first = std::endian::native == std::endian::little ? pairs & 0xFF : pairs >> 8;
    const Pairs second = std::endian::native == std::endian::little ? pairs >> 8 : pairs & 0xFF;
    const Packed packed = __builtin_convertvector(first << 4 | second, Packed);
    std::array<std::uint8_t, 8> bytes;
    std::memcpy(bytes.data(), &packed, bytes.size());
    return bytes;
}

std::optional<UUID> parseWith(std::string_view text, bool eitherCase) {
    if (text.size() != kTextLength) return std::nullopt;
    for (const std::size_t hyphen : kHyphenPositions) {
        if (text[hyphen] != '-') return std::nullopt;
    }
    // The 32 digits side by side, without the hyphens between their groups.
    std::array<char, 32> digits;
    std::memcpy(digits.data(), text.data(), 8);
    std::memcpy(digits.data() + 8, text.data() + 9, 4);
    std::memcpy(digits.data() + 12, text.data() + 14, 4);
    std::memcpy(digits.data() + 16, text.data() + 19, 4);
    std::memcpy(digits.data() + 20, text.data() + 24, 12);
    const std::optional<Block> first = digitValues(ByteBlock::load(digits.data()), eitherCase);
    const std::optional<Block> second = digitValues(ByteBlock::load(digits.data() + 16), eitherCase);
    if (!first || !second) return std::nullopt;
    UUID::Bytes bytes;
    const std::array<std::uint8_t, 8> front = digitPairs(*first);
    const std::array<std::uint8_t, 8> back = digitPairs(*second);
    std::memcpy(bytes.data(), front.data(), 8);
    std::memcpy(bytes.data() + 8, back.data(), 8);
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

std::optional<UUID> UUID::parse(std::string_view text) { return parseWith(text, true); }

std::optional<UUID> UUID::parseCanonical(std::string_view text) { return parseWith(text, false); }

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
