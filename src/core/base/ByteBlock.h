// Sixteen bytes looked at as one block of vector lanes (GCC's vector extension, which becomes
// the machine's vector instructions where it has them), for scans of a text that test every
// byte. A comparison of blocks gives Marks: -1 in each lane where it holds, else 0.
// Plain values and functions: any thread.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nolt::ByteBlock {

using Block = std::uint8_t __attribute__((vector_size(16)));
using Marks = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t kBytes = sizeof(Block);

// The sixteen bytes from `bytes`, which need no alignment.
inline Block load(const void* bytes) {
    Block block;
    std::memcpy(&block, bytes, kBytes);
    return block;
}

// The marks as two words in memory order, each lane a byte.
inline std::array<std::uint64_t, 2> words(Marks marks) {
    std::array<std::uint64_t, 2> halves;
    std::memcpy(halves.data(), &marks, kBytes);
    return halves;
}

inline bool anyLane(Marks marks) {
    const std::array<std::uint64_t, 2> halves = words(marks);
    return (halves[0] | halves[1]) != 0;
}

// The first marked lane, in memory order, of marks that have one.
inline std::size_t firstMarked(Marks marks) {
    const std::array<std::uint64_t, 2> halves = words(marks);
    const auto first = [](std::uint64_t word) {
        if constexpr (std::endian::native == std::endian::little) {
            return static_cast<std::size_t>(std::countr_zero(word)) / 8;
        } else {
            return static_cast<std::size_t>(std::countl_zero(word)) / 8;
        }
    };
    return halves[0] != 0 ? first(halves[0]) : 8 + first(halves[1]);
}

inline bool everyLane(Marks marks) {
    const std::array<std::uint64_t, 2> halves = words(marks);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

}  // namespace nolt::ByteBlock
