/*
 * Writes and reads decimal digit runs without locale or sign handling.
 */
#include "core/base/AsciiDigits.h"

namespace nolt::AsciiDigits {

void append(std::string& out, int value, int width) {
    // Digits come out lowest first, then are reversed: 7 at width 3 gives "007". Width must not
    // exceed 12.
    char digits[12];
    int count = 0;
    for (; value > 0 || count < width; value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

std::optional<int> read(std::string_view text, std::size_t offset, std::size_t count) {
    // Testing the offset first keeps the subtraction from wrapping.
    if (offset > text.size() || count > text.size() - offset) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text.substr(offset, count)) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace nolt::AsciiDigits
