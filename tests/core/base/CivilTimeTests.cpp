/*
 * Checks CivilTime's calendar arithmetic and its ISO 8601 text against fixed tables. The expected
 * values are literals, so they do not depend on the code under test, and the loops print the
 * failing case's input. The tables gather where calendars go wrong: leap days, years around zero,
 * the ends of the valid range and instants before 1970. Instants are milliseconds since 1970 in
 * UTC, while an offset is just text that the caller hands to the writer. The tests share no state,
 * so their order does not matter.
 */
#include "core/base/CivilTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

// Each pair is checked in both directions, so two errors that cancel out in a round trip still
// show. Instants before 1970 need division that rounds down: -1 is day -1 with 86,399,999 ms left
// over, which is 23:59:59.999 on 31 December 1969. Rounding towards zero would give day 0 and a
// negative time of day.
TEST(CivilTime, ConvertsUnixMillisecondsInUTCBothWays) {
    struct Case {
        std::int64_t milliseconds;
        CivilTime time;
    };
    const std::vector<Case> cases = {
        {0, {.year = 1970, .month = 1, .day = 1}},
        {-1, {.year = 1969, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .millisecond = 999}},
        {951'782'400'500, {.year = 2000, .month = 2, .day = 29, .millisecond = 500}},
        {4'107'542'400'000, {.year = 2100, .month = 3, .day = 1}},  // 2100 has no leap day
        {1'772'719'629'042,
         {.year = 2026, .month = 3, .day = 5, .hour = 14, .minute = 7, .second = 9, .millisecond = 42}},
        {-62'135'596'800'000, {.year = 1, .month = 1, .day = 1}},
        {-62'135'596'800'001,
         {.year = 0, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .millisecond = 999}},
        {-62'162'121'600'000, {.year = 0, .month = 2, .day = 29}},  // year 0 is a leap year
        {-1'008'875'779'200'000, {.year = -30000, .month = 1, .day = 1}},
        {884'572'876'800'000, {.year = 30000, .month = 12, .day = 31}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(civilTimeInUTC(c.milliseconds), c.time) << c.milliseconds;
        EXPECT_EQ(unixMillisecondsInUTC(c.time), c.milliseconds) << c.milliseconds;
    }
    // Beyond the valid years the arithmetic still holds: the clamp of Timestamp::unixMilliseconds.
    EXPECT_EQ(civilTimeInUTC(1'000'000'000'000'000).year, 33658);
    EXPECT_EQ(unixMillisecondsInUTC(civilTimeInUTC(-1'000'000'000'000'000)), -1'000'000'000'000'000);
}

// The leap rule has to hold for negative years too: -400 divides by 400 and has a 29 February,
// while -1 does not divide by 4. The day 30000-12-31 is still valid; 30001-01-01 and -30001-12-31
// are the nearest days outside the range.
TEST(CivilTime, ChecksEveryField) {
    const std::vector<std::pair<CivilTime, bool>> cases = {
        {{.year = 2024, .month = 2, .day = 29}, true},
        {{.year = 1900, .month = 2, .day = 29}, false},
        {{.year = 2000, .month = 2, .day = 29}, true},
        {{.year = -400, .month = 2, .day = 29}, true},
        {{.year = -1, .month = 2, .day = 29}, false},
        {{.year = 2026, .month = 4, .day = 31}, false},
        {{.year = 2026, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .millisecond = 999}, true},
        {{.year = 2026, .month = 1, .day = 1, .millisecond = 1000}, false},
        {{.year = 2026, .month = 1, .day = 1, .hour = -1}, false},
        {{.year = 30000, .month = 12, .day = 31}, true},
        {{.year = 30001, .month = 1, .day = 1}, false},
        {{.year = -30001, .month = 12, .day = 31}, false},
    };
    for (const auto& [time, valid] : cases) {
        EXPECT_EQ(time.isValid(), valid) << time.year << "-" << time.month << "-" << time.day;
    }
}

TEST(CivilTime, MovesByCalendarDays) {
    const CivilTime leapDay{.year = 2024, .month = 2, .day = 29, .hour = 14, .minute = 5, .millisecond = 7};
    // The time of day stays; only the date moves.
    const auto onDate = [&](int year, int month, int day) {
        CivilTime time = leapDay;
        time.year = year;
        time.month = month;
        time.day = day;
        return time;
    };
    // 29 February is day 60 of 2024, so 60 days back is the last day of 2023. The last case goes
    // back 2024 years of 365 days plus their 491 leap days: 506 multiples of 4, less 20 multiples
    // of 100, plus 5 multiples of 400.
    const std::vector<std::pair<int, CivilTime>> cases = {
        {0, leapDay},
        {1, onDate(2024, 3, 1)},
        {-60, onDate(2023, 12, 31)},
        {366, onDate(2025, 3, 1)},
        {-365 * 2024 - 491, onDate(0, 2, 29)},
    };
    for (const auto& [days, expected] : cases) {
        EXPECT_EQ(leapDay.addingDays(days), expected) << days;
    }
}

TEST(CivilTime, WritesISODatesAndTimesOfFourDigitYears) {
    // The one-digit fields show the zero padding, and the 999 milliseconds show that the fraction
    // is dropped, not rounded: the second stays 09.
    const CivilTime time{.year = 2026, .month = 9, .day = 5, .hour = 4, .minute = 3, .second = 9, .millisecond = 999};
    EXPECT_EQ(time.iso8601Date(), "2026-09-05");
    EXPECT_EQ(time.iso8601DateTime(""), "2026-09-05T04:03:09");
    EXPECT_EQ(time.iso8601DateTime("+02:00"), "2026-09-05T04:03:09+02:00");
    EXPECT_EQ((CivilTime{.year = 1, .month = 1, .day = 1}).iso8601Date(), "0001-01-01");
    EXPECT_EQ((CivilTime{.year = 9999, .month = 12, .day = 31}).iso8601DateTime("Z"), "9999-12-31T00:00:00Z");
    // Year 0 converts to and from milliseconds but has no text form, and the parser likewise
    // refuses 0000-01-01.
    for (const int year : {0, -1, 10000}) {
        const CivilTime outside{.year = year};
        EXPECT_EQ(outside.iso8601Date(), std::nullopt) << year;
        EXPECT_EQ(outside.iso8601DateTime("Z"), std::nullopt) << year;
    }
}

TEST(CivilTime, ParsesDaysStrictly) {
    EXPECT_EQ(CivilTime::fromISO8601Date("2024-02-29"), (CivilTime{.year = 2024, .month = 2, .day = 29}));
    // Several of these would pass a lenient number parser: "+024" is four characters with a sign,
    // and the full-width and Arabic-Indic digits are digits to Unicode but not to this format.
    const std::vector<std::string> refused = {
        "2023-02-29",
        "2024-2-29",
        "2024-02-29 ",
        " 2024-02-29",
        "2024/02/29",
        "24-02-29",
        "2024-13-01",
        "\uFF12\uFF10\uFF12\uFF14-02-29",  // full-width digits
        "\u0662\u0660\u0662\u0664-02-29",  // Arabic-Indic digits
        "",
        "0000-01-01",
        "2024-02-29T00:00:00",
        "+024-02-29",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(CivilTime::fromISO8601Date(text), std::nullopt) << text;
    }
}

TEST(CivilTime, ParsesDateTimesStrictly) {
    EXPECT_EQ(CivilTime::fromISO8601DateTime("2026-09-05T04:03:09"),
              (CivilTime{.year = 2026, .month = 9, .day = 5, .hour = 4, .minute = 3, .second = 9}));
    // No offset is accepted, not even Z, although the writer can append one. Hour 24 and second 60
    // are refused, so midnight has one spelling and leap seconds have none.
    const std::vector<std::string> refused = {
        "2026-09-05T04:03:09Z",
        "2026-09-05t04:03:09",
        "2026-09-05 04:03:09",
        "2026-09-05T04:03",
        "2026-09-05T24:00:00",
        "2026-09-05T04:60:00",
        "2026-09-05T04:03:60",
        "2026-09-31T04:03:09",
        "2026-09-05T4:03:09",
        "2026-09-05",
        "",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(CivilTime::fromISO8601DateTime(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace nolt
