// A count with its noun as a person reads it: "1 meeting", "0 meetings", "3 meetings", the
// singular only for exactly one; a noun whose plural is not its singular and "s" gives both
// ("1 entry", "2 entries"); and a count with its thousands grouped ("4,096"). English only, as
// every text of the app. Pure; any thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace nolt::CountText {

// The noun alone for `count`: `one` for exactly one, else `many` (or `one` and "s").
template <std::integral Count>
std::string noun(Count count, std::string_view one, std::string_view many = {}) {
    if (count == 1) return std::string(one);
    return many.empty() ? std::string(one) + "s" : std::string(many);
}

// The count in decimal digits, a space and its noun.
template <std::integral Count>
std::string counted(Count count, std::string_view one, std::string_view many = {}) {
    return std::to_string(count) + " " + noun(count, one, many);
}

// "9,412", "-1,000", "12": the decimal digits with a comma between each group of three.
template <std::integral Count>
std::string grouped(Count count) {
    std::string digits = std::to_string(count);
    const std::ptrdiff_t first = digits.front() == '-' ? 1 : 0;
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > first; at -= 3)
        digits.insert(at, ",");
    return digits;
}

}  // namespace nolt::CountText
