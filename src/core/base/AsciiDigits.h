// Fixed-width runs of ASCII decimal digits, the way date and time texts write and read their
// fields ("2026", "09", "042"). Only '0'...'9' are digits here: signs, spaces and the digits of
// other scripts are refused. Free functions; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::AsciiDigits {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Appends `value` (not negative) with at least `width` digits, zeros in front.
void append(std::string& out, int value, int width);

// The value of exactly `count` digits (at most nine) at `offset`; nothing when `text` ends
// before them or any of them is not a digit.
std::optional<int> read(std::string_view text, std::size_t offset, std::size_t count);

}  // namespace nolt::AsciiDigits
