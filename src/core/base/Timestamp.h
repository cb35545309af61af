// A point in time as stored everywhere in Nolt: seconds since 2001-01-01 00:00:00 UTC held as a
// double, fraction included. The double is the value: equality compares it exactly, and
// nothing here changes it on its way through, so a read-then-write keeps every bit. Formats and
// libraries that use other epochs or texts convert at their edges with the functions below:
// Unix seconds, whole Unix milliseconds (ICU's instants) and the UTC texts of ISO 8601, which
// are written and read here alone (TimeZone and Iso8601 of the text layer add the zoned ones).
// A plain value: copy and use on any thread.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class Timestamp {
public:
    // Seconds from 1970-01-01 to 2001-01-01, both 00:00:00 UTC.
    static constexpr double kUnixEpochOffset = 978'307'200.0;

    // Whether ISO 8601 parsing takes a fraction after the seconds.
    enum class FractionalSeconds { forbidden, allowed };

    // 2001-01-01 00:00:00 UTC.
    constexpr Timestamp() = default;
    constexpr explicit Timestamp(double secondsSinceReferenceDate) : seconds_(secondsSinceReferenceDate) {}

    // From seconds since 1970 (one subtraction, exact for dates between 1985 and 2031).
    static constexpr Timestamp fromUnixSeconds(double unixSeconds) { return Timestamp(unixSeconds - kUnixEpochOffset); }

    // The instant `unixMilliseconds` after 1970: the double nearest to it.
    static Timestamp fromUnixMilliseconds(std::int64_t unixMilliseconds);

    constexpr double secondsSinceReferenceDate() const { return seconds_; }
    constexpr double unixSeconds() const { return seconds_ + kUnixEpochOffset; }

    // Whole milliseconds since 1970, truncated toward the past, except that a value that stands
    // for a millisecond boundary counts as that boundary: one less than a microsecond short of
    // it (a double holds 0.042 as 0.04199999...), or, far from 2001 where doubles lie further
    // apart, one nearer to the boundary than to any other double. So fromUnixMilliseconds
    // gives back every millisecond it is given. Clamped to +-10^15 (about 31,000 years either
    // side of 1970); NaN gives 0.
    std::int64_t unixMilliseconds() const;

    // "yyyy-MM-ddTHH:mm:ssZ" in UTC, truncated toward the past to the second of
    // unixMilliseconds(). Nothing for a non-finite value or a year outside 0001-9999.
    std::optional<std::string> iso8601() const;
    // "yyyy-MM-ddTHH:mm:ss.SSSZ" in UTC, truncated toward the past to the millisecond as
    // unixMilliseconds() does, so 794000000.123 is written ".123". Nothing for a non-finite
    // value or a year outside 0001-9999.
    std::optional<std::string> iso8601WithMilliseconds() const;

    // Strict RFC 3339 internet date-time: "yyyy-MM-ddTHH:mm:ss", with `fraction` allowed one to
    // nine digits after a ".", then "Z" or an offset "+HH:MM" / "-HH:MM". Upper-case "T" and "Z"
    // only, no spaces, every field in range (leap days checked, no leap second). The value is the
    // double nearest to the decimal instant the text names. Nothing for anything else.
    static std::optional<Timestamp> fromISO8601(std::string_view text, FractionalSeconds fraction);

    friend constexpr bool operator==(Timestamp, Timestamp) = default;
    friend constexpr auto operator<=>(Timestamp, Timestamp) = default;

    constexpr Timestamp& operator+=(double seconds) {
        seconds_ += seconds;
        return *this;
    }
    constexpr Timestamp& operator-=(double seconds) {
        seconds_ -= seconds;
        return *this;
    }
    friend constexpr Timestamp operator+(Timestamp t, double seconds) { return t += seconds; }
    friend constexpr Timestamp operator-(Timestamp t, double seconds) { return t -= seconds; }
    // The interval from `b` to `a` in seconds.
    friend constexpr double operator-(Timestamp a, Timestamp b) { return a.seconds_ - b.seconds_; }

private:
    double seconds_ = 0.0;
};

}  // namespace nolt
