/*
 * Parses a Content-Range value by cutting it at the dash and the slash and reading each piece as a
 * strict decimal count.
 */
#include "platform/http/HTTPContentRange.h"

#include <charconv>

namespace nolt {

std::optional<std::uint64_t> parseDecimalCount(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflow sets ec; trailing characters leave ptr short of the end, as "12x" does.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<HTTPContentRange> HTTPContentRange::parse(std::string_view value) {
    constexpr std::string_view unit = "bytes ";
    if (!value.starts_with(unit)) return std::nullopt;
    value.remove_prefix(unit.size());
    const std::size_t dash = value.find('-');
    const std::size_t slash = value.find('/');
    // The order matters: a slash before the dash would make the length computed below wrap around.
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
    const auto first = parseDecimalCount(value.substr(0, dash));
    const auto last = parseDecimalCount(value.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *last < *first) return std::nullopt;
    HTTPContentRange range{*first, *last, std::nullopt};
    const std::string_view length = value.substr(slash + 1);
    if (length != "*") {
        range.length = parseDecimalCount(length);
        // `last` is inclusive, so the length must exceed it: "bytes 5-9/10" passes, "bytes 5-9/9"
        // does not.
        if (!range.length || *range.length <= *last) return std::nullopt;
    }
    return range;
}

}  // namespace nolt
