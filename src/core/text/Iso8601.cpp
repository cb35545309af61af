#include "core/text/Iso8601.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

namespace nolt::Iso8601 {

namespace {

// Appends `value` (not negative) with at least `width` digits, zeros in front.
void appendDigits(std::string& out, int value, int width) {
    char digits[12];
    int count = 0;
    for (; value > 0 || count < width; value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

// "yyyy-MM-ddTHH:mm:ss" followed by `suffix`. Written digit by digit: this runs for every log
// line. Years outside 0...9999 keep the general form.
std::string dateAndTime(const CivilTime& time, std::string_view suffix = {}) {
    if (time.year < 0 || time.year > 9999) {
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", time.year, time.month, time.day, time.hour,
                           time.minute, time.second, suffix);
    }
    std::string out;
    out.reserve(19 + suffix.size());
    appendDigits(out, time.year, 4);
    out.push_back('-');
    appendDigits(out, time.month, 2);
    out.push_back('-');
    appendDigits(out, time.day, 2);
    out.push_back('T');
    appendDigits(out, time.hour, 2);
    out.push_back(':');
    appendDigits(out, time.minute, 2);
    out.push_back(':');
    appendDigits(out, time.second, 2);
    out.append(suffix);
    return out;
}

// Reads `count` ASCII digits at `offset`; none when any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t offset, std::size_t count) {
    if (offset + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t index = offset; index < offset + count; ++index) {
        const char c = text[index];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool hasAt(std::string_view text, std::size_t offset, char expected) {
    return offset < text.size() && text[offset] == expected;
}

// "yyyy-MM-dd" at the start of `text`, ignoring what follows.
std::optional<CivilTime> dateAt(std::string_view text) {
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto dayOfMonth = digits(text, 8, 2);
    if (!year || !month || !dayOfMonth || !hasAt(text, 4, '-') || !hasAt(text, 7, '-')) {
        return std::nullopt;
    }
    return CivilTime{.year = *year, .month = *month, .day = *dayOfMonth};
}

}  // namespace

std::string utcWithMilliseconds(double unixSeconds) {
    const CivilTime time = civilTimeInUTC(unixMilliseconds(unixSeconds));
    std::string text = dateAndTime(time);
    text.push_back('.');
    appendDigits(text, time.millisecond, 3);
    text.push_back('Z');
    return text;
}

std::string utc(double unixSeconds) { return dateAndTime(civilTimeInUTC(unixMilliseconds(unixSeconds)), "Z"); }

std::string zoned(double unixSeconds, const TimeZone& zone) {
    const int offset = zone.utcOffsetSeconds(unixSeconds);
    const CivilTime local = zone.civilTime(unixSeconds);
    if (offset == 0) {
        return dateAndTime(local, "Z");
    }
    const int minutes = std::abs(offset) / 60;
    return dateAndTime(local, fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60));
}

std::string day(double unixSeconds, const TimeZone& zone) {
    const CivilTime time = zone.civilTime(unixSeconds);
    return fmt::format("{:04}-{:02}-{:02}", time.year, time.month, time.day);
}

std::optional<CivilTime> parseDay(std::string_view text) {
    if (text.size() != 10) {
        return std::nullopt;
    }
    const auto date = dateAt(text);
    if (!date || !date->isValid()) {
        return std::nullopt;
    }
    return date;
}

std::optional<double> parseDateTime(std::string_view text) {
    auto time = dateAt(text);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!time || !hasAt(text, 10, 'T') || !hour || !hasAt(text, 13, ':') || !minute || !hasAt(text, 16, ':') ||
        !second) {
        return std::nullopt;
    }
    time->hour = *hour;
    time->minute = *minute;
    time->second = *second;
    if (!time->isValid()) {
        return std::nullopt;
    }
    std::size_t offset = 19;
    double fraction = 0;
    if (hasAt(text, offset, '.')) {
        const std::size_t point = offset++;
        while (offset < text.size() && text[offset] >= '0' && text[offset] <= '9') {
            ++offset;
        }
        if (offset == point + 1) {
            return std::nullopt;
        }
        const std::string decimal = "0" + std::string(text.substr(point, offset - point));
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), fraction);
    }
    int zoneOffsetSeconds = 0;
    if (hasAt(text, offset, 'Z')) {
        ++offset;
    } else if (hasAt(text, offset, '+') || hasAt(text, offset, '-')) {
        const int sign = text[offset] == '-' ? -1 : 1;
        const auto hours = digits(text, offset + 1, 2);
        const auto minutes = digits(text, offset + 4, 2);
        if (!hours || !hasAt(text, offset + 3, ':') || !minutes || *hours > 23 || *minutes > 59) {
            return std::nullopt;
        }
        zoneOffsetSeconds = sign * (*hours * 3600 + *minutes * 60);
        offset += 6;
    } else {
        return std::nullopt;
    }
    if (offset != text.size()) {
        return std::nullopt;
    }
    return static_cast<double>(unixMillisecondsInUTC(*time)) / 1000.0 + fraction - zoneOffsetSeconds;
}

}  // namespace nolt::Iso8601
