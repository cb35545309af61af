#include "core/base/ByteFinder.h"

#include "core/base/ByteBlock.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nolt {

namespace {

char asciiLowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The bit that a small ASCII letter has and its capital has not: set in a text's bytes, it makes
// every capital its small letter and no other byte a letter, so a small letter of the string is
// compared with both at once.
std::uint8_t caseBitFor(char c, bool ignoringCase) { return ignoringCase && c >= 'a' && c <= 'z' ? 0x20 : 0; }

}  // namespace

bool ByteFinder::in(std::string_view text) const { return find<false>(text); }

bool ByteFinder::inIgnoringASCIICase(std::string_view text) const { return find<true>(text); }

template <bool ignoringCase>
bool ByteFinder::find(std::string_view text) const {
    const std::size_t length = needle_.size();
    if (length == 0) return true;
    if (text.size() < length) return false;
    const char* const bytes = text.data();
    const std::size_t lastStart = text.size() - length;
    // Whether the bytes between the first and the last agree at `start`; with the case ignored,
    // the first and the last too, which the blocks only sift.
    const auto agrees = [&](std::size_t start) {
        if constexpr (ignoringCase) {
            for (std::size_t at = 0; at < length; ++at) {
                if (asciiLowered(bytes[start + at]) != needle_[at]) return false;
            }
            return true;
        } else {
            return length <= 2 || std::memcmp(bytes + start + 1, needle_.data() + 1, length - 2) == 0;
        }
    };
    using ByteBlock::Block;
    const std::uint8_t firstBit = caseBitFor(needle_.front(), ignoringCase);
    const std::uint8_t lastBit = caseBitFor(needle_.back(), ignoringCase);
    const Block first = Block{} + static_cast<std::uint8_t>(needle_.front());
    const Block last = Block{} + static_cast<std::uint8_t>(needle_.back());
    const Block firstCase = Block{} + firstBit;
    const Block lastCase = Block{} + lastBit;
    std::size_t start = 0;
    // Each block's sixteen starts, while the last byte of the last start's match is in the text.
    for (; start + ByteBlock::kBytes <= lastStart + 1; start += ByteBlock::kBytes) {
        const ByteBlock::Marks both = ((ByteBlock::load(bytes + start) | firstCase) == first) &
                                      ((ByteBlock::load(bytes + start + length - 1) | lastCase) == last);
        const std::array<std::uint64_t, 2> halves = ByteBlock::words(both);
        for (std::size_t half = 0; half < halves.size(); ++half) {
            for (std::uint64_t marks = halves[half]; marks != 0;) {
                const int bit = std::countr_zero(marks);
                // The words hold the lanes in memory order: the first lane is the lowest byte on
                // a little-endian machine, the highest on a big-endian one.
                const std::size_t lane = std::endian::native == std::endian::little
                                             ? static_cast<std::size_t>(bit) / 8
                                             : 7 - static_cast<std::size_t>(bit) / 8;
                if (agrees(start + half * 8 + lane)) return true;
                marks &= ~(std::uint64_t{0xFF} << bit);
            }
        }
    }
    for (; start <= lastStart; ++start) {
        if ((bytes[start] | firstBit) == needle_.front() && (bytes[start + length - 1] | lastBit) == needle_.back() &&
            agrees(start))
            return true;
    }
    return false;
}

}  // namespace nolt
