// A 16-byte identifier: random ones (version 4) for new records, derived ones (a SHA-256 of a
// text key, version 5 bits) for records that older files stored without one. Its text is the
// canonical upper-case 8-4-4-4-12 form; parsing accepts either letter case and nothing else.
// A plain value: copy and use on any thread.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier, all sixteen bytes zero.
    constexpr UUID() = default;
    constexpr explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

    // A new random identifier: version 4, RFC 4122 variant, 122 bits from the kernel's generator.
    static UUID random();
    // `count` new random identifiers from one read of the kernel's generator.
    static std::vector<UUID> random(std::size_t count);

    // The identifier derived from `text`: the first 16 bytes of the SHA-256 of its UTF-8 bytes,
    // byte 6 = (b & 0x0F) | 0x50 (version 5) and byte 8 = (b & 0x3F) | 0x80 (RFC 4122 variant).
    // The same text gives the same identifier everywhere. Never fails.
    static UUID derived(std::string_view text);

    // Parses exactly 36 characters: hexadecimal digits of either case in groups of 8-4-4-4-12
    // separated by "-". Braces, missing or moved hyphens, spaces and any other length give nothing.
    static std::optional<UUID> parse(std::string_view text);
    // Parses only the canonical text: the same form with upper-case letters alone.
    static std::optional<UUID> parseCanonical(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    // The canonical text, upper-case: "BA7816BF-8F01-5FEA-8141-40DE5DAE2223".
    std::string text() const;
    // The same characters held in place, for writers that copy them on at once: documents
    // write identifiers by the thousand, and a string of this length takes a heap block.
    using Characters = std::array<char, 36>;
    Characters characters() const;
    // The version number held in the high four bits of byte 6.
    int version() const { return bytes_[6] >> 4; }
    bool isNil() const { return bytes_ == Bytes{}; }

    // Byte-wise order, which is also the order of the canonical texts: compared as two
    // big-endian 64-bit halves, so that sorting and the maps keyed by identifier (a people file
    // holds up to a million links) make no call per comparison.
    friend constexpr std::strong_ordering operator<=>(const UUID& a, const UUID& b) {
        const auto x = a.halves();
        const auto y = b.halves();
        return x[0] != y[0] ? x[0] <=> y[0] : x[1] <=> y[1];
    }
    // By the two halves as well: identifiers are compared in every scan of a meeting's passages
    // and recordings, and a compared array of bytes is a call to memcmp.
    friend constexpr bool operator==(const UUID& a, const UUID& b) {
        const auto x = std::bit_cast<std::array<std::uint64_t, 2>>(a.bytes_);
        const auto y = std::bit_cast<std::array<std::uint64_t, 2>>(b.bytes_);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }

private:
    // The bytes as two numbers whose order is theirs.
    constexpr std::array<std::uint64_t, 2> halves() const {
        auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(bytes_);
        if constexpr (std::endian::native == std::endian::little) {
            for (std::uint64_t& half : halves) half = std::byteswap(half);
        }
        return halves;
    }

    Bytes bytes_{};
};

}  // namespace nolt

template <>
struct std::hash<nolt::UUID> {
    std::size_t operator()(const nolt::UUID& id) const noexcept;
};
