// The "Content-Range" field of a 206 response to a single range: "bytes <first>-<last>/<length>"
// with "*" for an unknown length. Strict: anything else is no range at all. Plain functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nolt {

struct HTTPContentRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::optional<std::uint64_t> length;

    static std::optional<HTTPContentRange> parse(std::string_view value);

    bool operator==(const HTTPContentRange&) const = default;
};

// A whole decimal number of digits only (no sign, no spaces), without overflow.
std::optional<std::uint64_t> parseDecimalCount(std::string_view text);

}  // namespace nolt
