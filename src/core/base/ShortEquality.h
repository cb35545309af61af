// Equality of two byte strings, inline for the short ones that keys and keywords are: a
// library memcmp costs a call for every few bytes compared, which dominates a scan of a
// record's member names. Longer strings go to memcmp. Pure functions: any thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace nolt {

namespace detail {

template <class Word>
Word wordAt(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first and the last `sizeof(Word)` bytes of each, which overlap when shorter than two
// words and so cover `size` bytes from sizeof(Word) to twice that.
template <class Word>
bool sameEnds(const char* a, const char* b, std::size_t size) {
    return wordAt<Word>(a) == wordAt<Word>(b) &&
           wordAt<Word>(a + size - sizeof(Word)) == wordAt<Word>(b + size - sizeof(Word));
}

}  // namespace detail

// Whether `a` and `b` hold the same bytes.
inline bool sameBytes(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    if (size >= 8) {
        return size <= 16 ? detail::sameEnds<std::uint64_t>(a.data(), b.data(), size)
                          : std::memcmp(a.data(), b.data(), size) == 0;
    }
    if (size >= 4) {
        return detail::sameEnds<std::uint32_t>(a.data(), b.data(), size);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace nolt
