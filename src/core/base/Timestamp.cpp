#include "core/base/Timestamp.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

namespace nolt {

namespace {

constexpr auto kUnixOffsetSeconds = static_cast<std::int64_t>(Timestamp::kUnixEpochOffset);
// Unix seconds of 0001-01-01T00:00:00Z and of 9999-12-31T23:59:59Z.
constexpr std::int64_t kFirstUnixSecond = -62'135'596'800;
constexpr std::int64_t kLastUnixSecond = 253'402'300'799;

struct Split {
    std::int64_t unixSecond;
    int millisecond;
};

// Whole Unix second and millisecond of `seconds` since 2001, truncated toward the past. The
// arithmetic runs in long double, where seconds * 1000 and the half-ulp sum are exact.
std::optional<Split> split(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    long double exactMilliseconds = static_cast<long double>(seconds) * 1000.0L;
    long double halfUlpMilliseconds =
        (static_cast<long double>(std::nextafter(seconds, std::numeric_limits<double>::infinity())) -
         static_cast<long double>(seconds)) * 500.0L;
    long double milliseconds = std::floor(exactMilliseconds + halfUlpMilliseconds);
    constexpr long double kLimit = 1e16L;  // far beyond year 9999, and inside int64
    if (milliseconds < -kLimit || milliseconds > kLimit) return std::nullopt;
    auto total = static_cast<std::int64_t>(milliseconds);
    std::int64_t whole = total >= 0 ? total / 1000 : -((-total + 999) / 1000);
    Split result{whole + kUnixOffsetSeconds, static_cast<int>(total - whole * 1000)};
    if (result.unixSecond < kFirstUnixSecond || result.unixSecond > kLastUnixSecond) return std::nullopt;
    return result;
}

void appendDigits(std::string& out, int value, int width) {
    char digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(width));
}

std::optional<std::string> format(double seconds, bool withMilliseconds) {
    std::optional<Split> parts = split(seconds);
    if (!parts) return std::nullopt;
    std::time_t unixSecond = static_cast<std::time_t>(parts->unixSecond);
    std::tm utc{};
    if (gmtime_r(&unixSecond, &utc) == nullptr) return std::nullopt;
    std::string text;
    text.reserve(24);
    appendDigits(text, utc.tm_year + 1900, 4);
    text.push_back('-');
    appendDigits(text, utc.tm_mon + 1, 2);
    text.push_back('-');
    appendDigits(text, utc.tm_mday, 2);
    text.push_back('T');
    appendDigits(text, utc.tm_hour, 2);
    text.push_back(':');
    appendDigits(text, utc.tm_min, 2);
    text.push_back(':');
    appendDigits(text, utc.tm_sec, 2);
    if (withMilliseconds) {
        text.push_back('.');
        appendDigits(text, parts->millisecond, 3);
    }
    text.push_back('Z');
    return text;
}

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `width` decimal digits at `position`, advancing it.
std::optional<int> digitsAt(std::string_view text, std::size_t& position, std::size_t width) {
    if (position + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        char c = text[position + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    position += width;
    return value;
}

bool expect(std::string_view text, std::size_t& position, char c) {
    if (position >= text.size() || text[position] != c) return false;
    ++position;
    return true;
}

// whole + 0.<digits> as the nearest double, through one correctly rounded decimal conversion.
std::optional<double> combine(std::int64_t whole, std::string_view digits) {
    // Built with append: g++ 12 warns falsely (-Wrestrict) on chained operator+ at -O3.
    std::string decimal;
    if (whole >= 0 || digits.find_first_not_of('0') == std::string_view::npos) {
        decimal.append(std::to_string(whole)).append(".").append(digits);
    } else {
        // whole < 0 with a fraction f: whole + f = -((-whole - 1) + (1 - f)), and 1 - f is the
        // digit-wise complement of f to 10^n.
        std::int64_t fraction = 0;
        std::int64_t scale = 1;
        for (char c : digits) {
            fraction = fraction * 10 + (c - '0');
            scale *= 10;
        }
        std::string complement = std::to_string(scale - fraction);
        complement.insert(0, digits.size() - complement.size(), '0');
        decimal.append("-").append(std::to_string(-whole - 1)).append(".").append(complement);
    }
    double value = 0;
    auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (error != std::errc() || end != decimal.data() + decimal.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> Timestamp::iso8601() const { return format(seconds_, false); }

std::optional<std::string> Timestamp::iso8601WithMilliseconds() const { return format(seconds_, true); }

std::optional<Timestamp> Timestamp::fromISO8601(std::string_view text, FractionalSeconds fraction) {
    std::size_t p = 0;
    auto year = digitsAt(text, p, 4);
    if (!year || !expect(text, p, '-')) return std::nullopt;
    auto month = digitsAt(text, p, 2);
    if (!month || !expect(text, p, '-')) return std::nullopt;
    auto day = digitsAt(text, p, 2);
    if (!day || !expect(text, p, 'T')) return std::nullopt;
    auto hour = digitsAt(text, p, 2);
    if (!hour || !expect(text, p, ':')) return std::nullopt;
    auto minute = digitsAt(text, p, 2);
    if (!minute || !expect(text, p, ':')) return std::nullopt;
    auto second = digitsAt(text, p, 2);
    if (!second) return std::nullopt;
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }

    std::string_view fractionDigits;
    if (p < text.size() && text[p] == '.') {
        if (fraction == FractionalSeconds::forbidden) return std::nullopt;
        std::size_t start = ++p;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
        fractionDigits = text.substr(start, p - start);
        if (fractionDigits.empty() || fractionDigits.size() > 9) return std::nullopt;
    }

    int offsetSeconds = 0;
    if (p < text.size() && text[p] == 'Z') {
        ++p;
    } else if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        int sign = text[p] == '+' ? 1 : -1;
        ++p;
        auto offsetHours = digitsAt(text, p, 2);
        if (!offsetHours || !expect(text, p, ':')) return std::nullopt;
        auto offsetMinutes = digitsAt(text, p, 2);
        if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) return std::nullopt;
        offsetSeconds = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    if (p != text.size()) return std::nullopt;

    std::int64_t unixSecond = daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 +
                              *second - offsetSeconds;
    std::int64_t whole = unixSecond - kUnixOffsetSeconds;
    if (fractionDigits.empty()) return Timestamp(static_cast<double>(whole));
    std::optional<double> value = combine(whole, fractionDigits);
    if (!value) return std::nullopt;
    return Timestamp(*value);
}

}  // namespace nolt
