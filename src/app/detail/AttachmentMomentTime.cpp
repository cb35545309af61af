/*
 * Converts between the time a person types and a number of seconds. Parsing trims the text, splits
 * it at the colons, checks each piece by itself and folds the pieces together from the left in
 * base 60.
 */
#include "app/detail/AttachmentMomentTime.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/text/Whitespace.h"

namespace nolt::AttachmentMomentTime {

namespace {

constexpr std::size_t maximumFields = 3;

// A field of digits with at most one point, read whole; none otherwise.
std::optional<double> field(std::string_view text) {
    // A lone point would pass the character check below although it holds no digit. That check
    // also keeps out signs and words such as "inf", which from_chars could accept.
    if (text.empty() || text == ".") return std::nullopt;
    std::size_t points = 0;
    for (char c : text) {
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    if (points > 1) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> parse(std::string_view input) {
    const std::string_view text = Whitespace::trimmed(input);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // There is at least one field: empty text gives one empty field and "1:" gives "1" and an
    // empty one, and both are then refused by field.
    for (;;) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (fields.size() > maximumFields) return std::nullopt;
    double total = 0;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::optional<double> value = field(fields[index]);
        if (!value) return std::nullopt;
        const bool last = index + 1 == fields.size();
        // The value is tested, not the spelling, so "1.0:30" passes and "1.5:30" is refused.
        if (!last && std::floor(*value) != *value) return std::nullopt;
        // The first field has no such limit: "90" and "90:00" are read, while "1:60" is refused.
        if (index > 0 && *value >= 60) return std::nullopt;
        // For "1:02:03" the total goes 1, then 62, then 3723.
        total = total * 60 + *value;
    }
    // A finite but huge first field can still overflow when it is multiplied by 60.
    if (!std::isfinite(total)) return std::nullopt;
    return total;
}

std::string text(double seconds) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    if (error != std::errc()) return "0";
    std::string written(buffer, end);
    // A whole number comes out without a point, so 90 becomes "90.0", while 85.5 is left as it is.
    if (std::isfinite(seconds) && written.find_first_of(".e") == std::string::npos) written += ".0";
    return written;
}

}  // namespace nolt::AttachmentMomentTime
