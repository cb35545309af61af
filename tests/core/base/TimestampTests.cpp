/*
 * Checks Timestamp, which holds a double of seconds counted from 2001-01-01T00:00:00Z, in its
 * conversions to and from Unix seconds, whole Unix milliseconds and ISO 8601 text. The tests
 * settle where a conversion must be exact, where a fraction is cut toward the past and which
 * inputs give no text or no time. Parsing takes a Fraction that says whether the text may carry a
 * fraction of a second.
 */
#include "core/base/Timestamp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolt {
namespace {

using Fraction = Timestamp::FractionalSeconds;

// The offset 978,307,200 is the 11,323 days from 1970 to 2001 at 86,400 seconds each. Unix
// 1,772,307,200.25 less the offset is 794,000,000.25, and a quarter is exact in binary, so plain
// equality holds.
TEST(Timestamp, ConvertsToAndFromUnixSecondsWithTheReferenceOffset) {
    EXPECT_EQ(Timestamp().unixSeconds(), 978'307'200.0);
    EXPECT_EQ(Timestamp::fromUnixSeconds(0).secondsSinceReferenceDate(), -978'307'200.0);
    EXPECT_EQ(Timestamp::fromUnixSeconds(1'772'307'200.25), Timestamp(794'000'000.25));
}

TEST(Timestamp, KeepsEveryBitOfItsDouble) {
    const double values[] = {794000000.123456789, -0.0, 5e-324, -978307201.5, 0.1, 1e15};
    for (double value : values) {
        Timestamp t(value);
        // The bit patterns are compared because == takes -0.0 and 0.0 for equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(t.secondsSinceReferenceDate()), std::bit_cast<std::uint64_t>(value));
        EXPECT_EQ(Timestamp(t.secondsSinceReferenceDate()), t);
    }
    // Unix seconds of present-day dates come back exactly, fraction and all.
    double unix = 1'772'307'200.123456789;
    // This value and the offset are within a factor of two of each other, so the subtraction loses
    // no bits and adding the offset back gives the same double.
    EXPECT_EQ(Timestamp::fromUnixSeconds(unix).unixSeconds(), unix);
    // Neighbouring doubles are different times.
    EXPECT_NE(Timestamp(794000000.1), Timestamp(std::nextafter(794000000.1, 1e10)));
}

TEST(Timestamp, WritesISOTextsInUTCTruncatedTowardThePast) {
    struct Case {
        double seconds;
        std::string_view whole;
        std::string_view milliseconds;
    };
    // Cutting goes toward the past, not toward zero: -0.0001 lies just before 2001 and is written
    // as 23:59:59.999 of the day before, while 0.9999 stays at .999 instead of rounding up to the
    // next second. The 1900 case counts back 70 years of 365 days from 1970; the 17 leap days from
    // 1904 to 1968 are not in that count, so it lands on 18 January instead of the 1st.
    const Case cases[] = {
        {0, "2001-01-01T00:00:00Z", "2001-01-01T00:00:00.000Z"},
        {794000000.123, "2026-02-28T19:33:20Z", "2026-02-28T19:33:20.123Z"},
        {0.9999, "2001-01-01T00:00:00Z", "2001-01-01T00:00:00.999Z"},
        {-0.0001, "2000-12-31T23:59:59Z", "2000-12-31T23:59:59.999Z"},
        {-978307200, "1970-01-01T00:00:00Z", "1970-01-01T00:00:00.000Z"},
        {-978307201.5, "1969-12-31T23:59:58Z", "1969-12-31T23:59:58.500Z"},
        {-978307200.0 - 86400.0 * 365 * 70 + 0.25, "1900-01-18T00:00:00Z", "1900-01-18T00:00:00.250Z"},
        {730857600, "2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        Timestamp t(c.seconds);
        EXPECT_EQ(t.iso8601(), c.whole) << c.seconds;
        EXPECT_EQ(t.iso8601WithMilliseconds(), c.milliseconds) << c.seconds;
    }
}

TEST(Timestamp, WritesUnixInstantsWithTruncatedMilliseconds) {
    // The instants are Unix seconds here, so -0.001 falls in the last millisecond of 1969. The
    // year 2000 is a century year that does have a 29 February, as it divides by 400.
    const std::vector<std::pair<double, std::string>> cases = {
        {1772719629.042, "2026-03-05T14:07:09.042Z"},
        {1772719629.0429, "2026-03-05T14:07:09.042Z"},  // truncated, not rounded
        {1772719629.9999, "2026-03-05T14:07:09.999Z"},
        {0, "1970-01-01T00:00:00.000Z"},
        {-0.001, "1969-12-31T23:59:59.999Z"},
        {951782400.5, "2000-02-29T00:00:00.500Z"},
    };
    for (const auto& [instant, text] : cases) {
        EXPECT_EQ(Timestamp::fromUnixSeconds(instant).iso8601WithMilliseconds(), text) << instant;
    }
    EXPECT_EQ(Timestamp::fromUnixSeconds(1772719629.999).iso8601(), "2026-03-05T14:07:09Z");
}

// Inputs without a usable count still give a number: NaN gives 0, and values too large either way,
// infinity included, stop at plus or minus 10^15 milliseconds.
TEST(Timestamp, CountsWholeUnixMillisecondsTowardThePast) {
    struct Case {
        double seconds;
        std::int64_t milliseconds;
    };
    // Doubles near 794,000,000 are about 0.12 microseconds apart, so a millisecond is often held
    // slightly short, and a bare floor would then lose it. A small shortfall therefore counts as
    // the full millisecond: .1229995 is 0.5 microseconds short and gives 123, .1229989 is 1.1
    // short and gives 122. In year 1 doubles are about 7.6 microseconds apart, so the allowance
    // there must be wider than one microsecond.
    const Case cases[] = {
        {0, 978'307'200'000},
        {794000000.123, 1'772'307'200'123},
        {794000000.1229989, 1'772'307'200'122},  // more than a microsecond short
        {794000000.1229995, 1'772'307'200'123},  // less than a microsecond short
        {-0.0001, 978'307'199'999},
        {-978307200.001, -1},
        {-63'113'903'999.123, -62'135'596'799'123},  // year 1: held 1.1 microseconds short
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 1'000'000'000'000'000},
        {-std::numeric_limits<double>::infinity(), -1'000'000'000'000'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Timestamp(c.seconds).unixMilliseconds(), c.milliseconds) << c.seconds;
    }
}

// The values run up to one millisecond inside the limit of 10^15. Doubles of that size in seconds
// are about 122 microseconds apart, still finer than a millisecond, so the nearest double is
// enough to find the count again.
TEST(Timestamp, GivesBackEveryUnixMillisecond) {
    const std::int64_t values[] = {0,
                                   1,
                                   -1,
                                   42,
                                   978'307'200'123,
                                   1'772'719'629'042,
                                   -978'307'201'500,
                                   -62'135'596'799'999,
                                   253'402'300'799'999,
                                   999'999'999'999'999,
                                   -999'999'999'999'999};
    for (std::int64_t value : values) {
        EXPECT_EQ(Timestamp::fromUnixMilliseconds(value).unixMilliseconds(), value) << value;
    }
    // 978,307,200,250 ms is 250 ms past the start of 2001, hence 0.25.
    EXPECT_EQ(Timestamp::fromUnixMilliseconds(978'307'200'250), Timestamp(0.25));
    EXPECT_EQ(Timestamp::fromUnixMilliseconds(0), Timestamp::fromUnixSeconds(0));
}

// The last two values lie one second before year 1 and one second after year 9999. The checks
// after the loop take the outermost seconds that still have a text, so both limits are fixed to
// the second.
TEST(Timestamp, HasNoISOTextOutsideFourDigitYears) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -63'113'904'001.0,
                             252'423'993'600.0};
    for (double value : values) {
        EXPECT_FALSE(Timestamp(value).iso8601()) << value;
        EXPECT_FALSE(Timestamp(value).iso8601WithMilliseconds()) << value;
    }
    EXPECT_EQ(Timestamp(-63'113'904'000.0).iso8601(), "0001-01-01T00:00:00Z");
    EXPECT_EQ(Timestamp(252'423'993'599.0).iso8601(), "9999-12-31T23:59:59Z");
}

TEST(Timestamp, ParsesStrictInternetDateTimes) {
    struct Case {
        std::string_view text;
        Fraction fraction;
        double expected;
    };
    // The zone offset is taken off the local time: 21:33:20+02:00 and 14:03:20-05:30 are both
    // 19:33:20Z. Fraction::allowed does not demand a fraction. Nine digits are accepted although
    // one nanosecond is too small to change a double of this size.
    const Case cases[] = {
        {"2001-01-01T00:00:00Z", Fraction::forbidden, 0},
        {"2026-02-28T19:33:20Z", Fraction::forbidden, 794000000},
        {"2026-02-28T21:33:20+02:00", Fraction::forbidden, 794000000},
        {"2026-02-28T14:03:20-05:30", Fraction::forbidden, 794000000},
        {"2026-02-28T19:33:20.123Z", Fraction::allowed, 794000000.123},
        {"2026-02-28T19:33:20Z", Fraction::allowed, 794000000},
        {"2000-12-31T23:59:59.999Z", Fraction::allowed, -0.001},
        {"1969-12-31T23:59:58.5Z", Fraction::allowed, -978307201.5},
        {"2024-02-29T00:00:00.000000001Z", Fraction::allowed, 730857600.000000001},
    };
    for (const Case& c : cases) {
        std::optional<Timestamp> t = Timestamp::fromISO8601(c.text, c.fraction);
        ASSERT_TRUE(t) << c.text;
        // Exact equality asks the parser for the same double that the compiler makes of the
        // literal.
        EXPECT_EQ(t->secondsSinceReferenceDate(), c.expected) << c.text;
    }
}

TEST(Timestamp, ParsesUnixInternetDateTimes) {
    // An empty optional marks a text that must be refused. 12:00 at -03:30 is 15:30 UTC, 12,600
    // seconds after 12:00Z: 1790337600 + 12600 = 1790350200.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"2026-09-25T14:00:00+02:00", 1790337600},
        {"2026-09-25T12:00:00Z", 1790337600},
        {"2026-09-25T12:00:00-03:30", 1790350200},
        {"2026-09-25T12:00:00.5Z", 1790337600.5},
        {"2026-09-25T12:00:00.125000+00:00", 1790337600.125},
        {"2026-09-25T12:00:00", std::nullopt},
        {"2026-09-25t12:00:00Z", std::nullopt},
        {"2026-09-25 12:00:00Z", std::nullopt},
        {"2026-09-25T12:00:00Z ", std::nullopt},
        {" 2026-09-25T12:00:00Z", std::nullopt},
        {"2026-09-25T12:00:00+0200", std::nullopt},
        {"2026-09-25T12:00:00+24:00", std::nullopt},
        {"2026-09-25T12:00Z", std::nullopt},
        {"2026-09-25T24:00:00Z", std::nullopt},
        {"2026-02-29T12:00:00Z", std::nullopt},
        {"2026-09-25T12:00:00.Z", std::nullopt},
        {"2026-09-25", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, instant] : cases) {
        const std::optional<Timestamp> expected =
            instant ? std::optional(Timestamp::fromUnixSeconds(*instant)) : std::nullopt;
        // Comparing the optionals catches a wrong time, a wrongly refused text and a wrongly
        // accepted one in a single check.
        EXPECT_EQ(Timestamp::fromISO8601(text, Fraction::allowed), expected) << text;
    }
}

TEST(Timestamp, RefusesEveryLooserForm) {
    // These are parsed with Fraction::allowed, so the entries with an empty or a ten-digit
    // fraction fail for their form and not for having a fraction. Second 60 is refused, which
    // rules out leap seconds, and so is year 0000 although it has four digits.
    const std::string_view bad[] = {
        "2026-02-28T19:33:20",
        "2026-02-28 19:33:20Z",
        "2026-02-28t19:33:20Z",
        "2026-02-28T19:33:20z",
        "2026-02-28",
        "2026-2-28T19:33:20Z",
        "2026-02-28T19:33Z",
        "2026-02-28T19:33:20+0200",
        "2026-02-28T19:33:20+02",
        "2026-02-30T00:00:00Z",
        "2023-02-29T00:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-00-01T00:00:00Z",
        "2026-02-28T24:00:00Z",
        "2026-02-28T19:60:00Z",
        "2026-02-28T19:33:60Z",
        "2026-02-28T19:33:20.Z",
        "2026-02-28T19:33:20.1234567890Z",
        " 2026-02-28T19:33:20Z",
        "2026-02-28T19:33:20Z ",
        "0000-01-01T00:00:00Z",
        "+2026-02-28T19:33:20Z",
        "",
    };
    for (std::string_view text : bad) {
        EXPECT_FALSE(Timestamp::fromISO8601(text, Fraction::allowed)) << text;
    }
    // The same text parses under Fraction::allowed above; the mode alone makes it fail here.
    EXPECT_FALSE(Timestamp::fromISO8601("2026-02-28T19:33:20.123Z", Fraction::forbidden));
}

TEST(Timestamp, ReadsBackWhatItWrites) {
    // The values have no more than three decimals because the text ends at milliseconds: 0.2504
    // would come back as 0.25.
    const double values[] = {794000000.123, -978307201.5, 0.25, -0.001, 730857600};
    for (double value : values) {
        Timestamp t(value);
        // The text is dereferenced unchecked, so a value added to the list must lie in years 1 to
        // 9999.
        EXPECT_EQ(Timestamp::fromISO8601(*t.iso8601WithMilliseconds(), Fraction::allowed), t) << value;
    }
}

TEST(Timestamp, OrdersAndMovesBySeconds) {
    Timestamp start(100);
    Timestamp later = start + 2.5;
    EXPECT_LT(start, later);
    EXPECT_EQ(later - start, 2.5);
    EXPECT_EQ(later - 2.5, start);
    // 102.5 - 10 = 92.5, which puts later before start at 100.
    later -= 10;
    EXPECT_GT(start, later);
}

}  // namespace
}  // namespace nolt
