// A half-open range of byte offsets into a UTF-8 string, as the text layer reports positions
// (sentences, regular-expression matches). A plain value for any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace nolt {

struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t size() const { return end - begin; }
    bool empty() const { return begin == end; }
    // The bytes of `text` in this range; `text` must be the string the range was taken from.
    std::string_view of(std::string_view text) const { return text.substr(begin, end - begin); }

    bool operator==(const TextRange&) const = default;
};

}  // namespace nolt
