// The parsed form of a JSON document as the reader walks it: the parser's tape of 64-bit words
// and its buffer of unescaped strings. Views (JSONElement, JSONObject, JSONArray) are a pointer
// to this and a position on the tape, so walking a document is inline arithmetic on the tape,
// with no calls and no copies.
//
// Layout (simdjson's documented DOM tape): each word holds its type character in the top byte
// and a 56-bit payload. "{" and "[" hold, in their low 32 bits, the position just past their
// closing "}" or "]", and in bits 32-55 their member or element count (saturating at 0xFFFFFF).
// Numbers ("l" int64, "u" uint64, "d" double) keep their value in the next word. A string (`"`)
// holds the offset of its text in the string buffer, where a 32-bit length precedes the bytes.
// "t", "f" and "n" are true, false and null. Position 1 is the top-level value.
//
// Read-only; valid while its JSONDocument lives. Any thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace nolt {

struct JSONTape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;

    static constexpr std::uint64_t kRoot = 1;
    static constexpr std::uint32_t kSaturatedCount = 0xFFFFFF;

    char type(std::uint64_t at) const noexcept { return static_cast<char>(words[at] >> 56); }

    // The position just past the value at `at`.
    std::uint64_t after(std::uint64_t at) const noexcept {
        switch (type(at)) {
            case '{':
            case '[': return static_cast<std::uint32_t>(words[at]);
            case 'l':
            case 'u':
            case 'd': return at + 2;
            default: return at + 1;
        }
    }

    // The member or element count of the object or list at `at`, or kSaturatedCount.
    std::uint32_t count(std::uint64_t at) const noexcept {
        return static_cast<std::uint32_t>((words[at] >> 32) & kSaturatedCount);
    }

    // The number after the word at `at`, as the type the word says.
    template <class Number>
    Number number(std::uint64_t at) const noexcept {
        static_assert(sizeof(Number) == sizeof(std::uint64_t));
        Number value;
        std::memcpy(&value, &words[at + 1], sizeof value);
        return value;
    }

    std::string_view text(std::uint64_t at) const noexcept {
        const std::uint8_t* start = strings + (words[at] & 0xFFFFFFFFFFFFFFULL);
        std::uint32_t length;
        std::memcpy(&length, start, sizeof length);
        return std::string_view(reinterpret_cast<const char*>(start + sizeof length), length);
    }
};

}  // namespace nolt
