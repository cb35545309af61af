#include "core/text/ByteCountText.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

namespace nolt::ByteCountText {

namespace {

// `value` with at most `decimals` digits after the point, trailing zeros dropped.
std::string decimal(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string file(std::int64_t bytes) {
    if (bytes > -1000 && bytes < 1000) return bytes == 1 ? "1 byte" : fmt::format("{} bytes", bytes);
    constexpr std::array<const char*, 5> units{"KB", "MB", "GB", "TB", "PB"};
    auto decimals = [](std::size_t unit) { return unit == 0 ? 0 : unit == 1 ? 1 : 2; };
    auto rounded = [&](double value, std::size_t unit) {
        const double scale = std::pow(10, decimals(unit));
        return std::round(value * scale) / scale;
    };
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // A value that rounds to 1000 of one unit is shown in the next.
    while (unit + 1 < units.size() && std::fabs(rounded(value, unit)) >= 1000) {
        value /= 1000;
        ++unit;
    }
    return decimal(value, decimals(unit)) + " " + units[unit];
}

}  // namespace nolt::ByteCountText
