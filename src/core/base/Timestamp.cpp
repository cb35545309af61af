/*
 * Converts between seconds since the reference date, held as a double, and Unix milliseconds or
 * ISO 8601 text. Writing goes through whole milliseconds to a civil time in UTC; reading combines
 * integer seconds with the fraction's digits in decimal form. Both directions take care to round
 * once, so that a time survives the trip through text or milliseconds.
 */
#include "core/base/Timestamp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/base/AsciiDigits.h"
#include "core/base/CivilTime.h"

namespace nolt {

namespace {

constexpr auto kUnixOffsetSeconds = static_cast<std::int64_t>(Timestamp::kUnixEpochOffset);
constexpr std::int64_t kUnixOffsetMilliseconds = kUnixOffsetSeconds * 1000;
// Bounds unixMilliseconds() on both sides, well inside the range of int64.
constexpr std::int64_t kMillisecondLimit = 1'000'000'000'000'000;

std::optional<std::string> format(Timestamp time, bool withMilliseconds) {
    // Must precede the conversion, which turns NaN into 0 and would print it as the start of 1970.
    if (!std::isfinite(time.secondsSinceReferenceDate())) return std::nullopt;
    // Clamped milliseconds lie far outside the four-digit years, which the writer refuses.
    const CivilTime utc = civilTimeInUTC(time.unixMilliseconds());
    if (!withMilliseconds) return utc.iso8601DateTime("Z");
    std::string suffix = ".";
    AsciiDigits::append(suffix, utc.millisecond, 3);
    suffix.push_back('Z');
    return utc.iso8601DateTime(suffix);
}

// whole + 0.<digits> as the nearest double, through one correctly rounded decimal conversion.
std::optional<double> combine(std::int64_t whole, std::string_view digits) {
    // Built with append: g++ 12 warns falsely (-Wrestrict) on chained operator+ at -O3.
    std::string decimal;
    // An all-zero fraction belongs here even when `whole` is negative: its complement would be
    // `scale` itself, one digit longer than `digits`, and the padding count below would wrap
    // around.
    if (whole >= 0 || digits.find_first_not_of('0') == std::string_view::npos) {
        decimal.append(std::to_string(whole)).append(".").append(digits);
    } else {
        // whole < 0 with a fraction f: whole + f = -((-whole - 1) + (1 - f)), and 1 - f is the
        // digit-wise complement of f to 10^n.
        std::int64_t fraction = 0;
        // Stays within 10^9, as the parser admits at most nine digits.
        std::int64_t scale = 1;
        for (char c : digits) {
            fraction = fraction * 10 + (c - '0');
            scale *= 10;
        }
        std::string complement = std::to_string(scale - fraction);
        // Restores leading zeros lost in the integer. For whole -2 and digits "95", 100 - 95 gives
        // "5", padded to "05", and the text becomes "-1.05", which is -2 + 0.95.
        complement.insert(0, digits.size() - complement.size(), '0');
        decimal.append("-").append(std::to_string(-whole - 1)).append(".").append(complement);
    }
    double value = 0;
    auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (error != std::errc() || end != decimal.data() + decimal.size()) return std::nullopt;
    return value;
}

}  // namespace

Timestamp Timestamp::fromUnixMilliseconds(std::int64_t unixMilliseconds) {
    // Both integers are exact as doubles here, so the one division rounds once.
    return Timestamp(static_cast<double>(unixMilliseconds - kUnixOffsetMilliseconds) / 1000.0);
}

std::int64_t Timestamp::unixMilliseconds() const {
    if (std::isnan(seconds_)) return 0;
    // Returns before the cast to int64 below, which is undefined for infinities and values too
    // large to fit.
    if (std::fabs(seconds_) >= 1e13) return seconds_ > 0 ? kMillisecondLimit : -kMillisecondLimit;
    // In long double, seconds * 1000 and the half-ulp sum are exact.
    const long double exactMilliseconds = static_cast<long double>(seconds_) * 1000.0L;
    const long double halfUlpMilliseconds =
        (static_cast<long double>(std::nextafter(seconds_, std::numeric_limits<double>::infinity())) -
         static_cast<long double>(seconds_)) *
        500.0L;
    // Floor picks the millisecond the time falls in, also before the reference date: -0.5 ms gives
    // -1. The small addition rescues a double stored just under its millisecond: 1.9995 ms becomes
    // 2.0005 and gives 2, while 1.5 ms still gives 1. For very large times half the gap between
    // neighbouring doubles exceeds 0.001 ms and is used instead.
    const long double milliseconds = std::floor(exactMilliseconds + std::max(halfUlpMilliseconds, 1e-3L));
    return std::clamp(static_cast<std::int64_t>(milliseconds) + kUnixOffsetMilliseconds, -kMillisecondLimit,
                      kMillisecondLimit);
}

std::optional<std::string> Timestamp::iso8601() const { return format(*this, false); }

std::optional<std::string> Timestamp::iso8601WithMilliseconds() const { return format(*this, true); }

std::optional<Timestamp> Timestamp::fromISO8601(std::string_view text, FractionalSeconds fraction) {
    // The first 19 characters are the date and time, as in "2024-05-01T12:00:00"; `p` then walks
    // through the optional fraction and the zone.
    const std::optional<CivilTime> utc = CivilTime::fromISO8601DateTime(text.substr(0, 19));
    if (!utc) return std::nullopt;
    std::size_t p = 19;

    std::string_view fractionDigits;
    if (p < text.size() && text[p] == '.') {
        if (fraction == FractionalSeconds::forbidden) return std::nullopt;
        std::size_t start = ++p;
        while (p < text.size() && AsciiDigits::isDigit(text[p])) ++p;
        fractionDigits = text.substr(start, p - start);
        // A point with no digits after it is refused, as is anything finer than nanoseconds.
        if (fractionDigits.empty() || fractionDigits.size() > 9) return std::nullopt;
    }

    int offsetSeconds = 0;
    if (p < text.size() && text[p] == 'Z') {
        ++p;
    } else if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        int sign = text[p] == '+' ? 1 : -1;
        auto offsetHours = AsciiDigits::read(text, p + 1, 2);
        auto offsetMinutes = AsciiDigits::read(text, p + 4, 2);
        if (!offsetHours || !offsetMinutes || text[p + 3] != ':' || *offsetHours > 23 || *offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
        // Steps over the sign, two hour digits, colon and two minute digits.
        p += 6;
    } else {
        // The zone is required: a text without one names no definite instant.
        return std::nullopt;
    }
    // Refuses anything left after the zone.
    if (p != text.size()) return std::nullopt;

    // A local time ahead of UTC is later on the clock, so its offset is subtracted: 12:00:00+02:00
    // loses 7200 seconds and becomes 10:00:00 UTC. The sum stays in integers, leaving the fraction
    // to be joined in combine().
    std::int64_t whole = unixMillisecondsInUTC(*utc) / 1000 - offsetSeconds - kUnixOffsetSeconds;
    if (fractionDigits.empty()) return Timestamp(static_cast<double>(whole));
    std::optional<double> value = combine(whole, fractionDigits);
    if (!value) return std::nullopt;
    return Timestamp(*value);
}

}  // namespace nolt
