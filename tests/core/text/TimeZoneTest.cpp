/*
 * Checks conversion between instants and civil times in named zones, with the days on which clocks
 * change as the hard cases. Expected instants are written as Unix seconds, so they do not depend
 * on the conversion under test. Only the test of the current zone touches state outside itself,
 * the TZ environment variable, and it puts the old value back.
 */
#include "core/text/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

Timestamp unixInstant(double seconds) { return Timestamp::fromUnixSeconds(seconds); }

// After recording the failure it falls back to UTC, so the calling test can go on with a usable
// zone.
TimeZone zoneNamed(std::string_view identifier) {
    auto named = TimeZone::named(identifier);
    EXPECT_TRUE(named.has_value()) << identifier;
    return named.value_or(TimeZone::utc());
}

TEST(TimeZone, RefusesUnknownIdentifiers) {
    const auto unknown = TimeZone::named("Mars/Olympus");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().message(), "The time zone \u201cMars/Olympus\u201d is not known.");
    EXPECT_FALSE(TimeZone::named("").has_value());
    EXPECT_EQ(zoneNamed("Europe/Berlin").identifier(), "Europe/Berlin");
    EXPECT_EQ(TimeZone::utc().identifier(), "UTC");
}

TEST(TimeZone, ConvertsBetweenInstantsAndCivilTimes) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    // A recording that began at 14:05:09 on 15 March 2024 in Berlin began at 13:05:09 UTC.
    EXPECT_EQ(berlin.instant({.year = 2024, .month = 3, .day = 15, .hour = 14, .minute = 5, .second = 9}),
              unixInstant(1710507909));
    const CivilTime local{
        .year = 2024, .month = 3, .day = 15, .hour = 14, .minute = 5, .second = 9, .millisecond = 250};
    // The fraction .25 must come out as 250 milliseconds.
    EXPECT_EQ(berlin.civilTime(unixInstant(1710507909.25)), local);
    // Offsets are seconds east of UTC and need not be whole hours: 19800 is +5:30, and -12600 is
    // -3:30.
    EXPECT_EQ(zoneNamed("Asia/Kolkata").utcOffsetSeconds(unixInstant(1710507909)), 19800);
    EXPECT_EQ(zoneNamed("America/St_Johns").utcOffsetSeconds(unixInstant(1768478400)), -12600);
    // Times before 1970 round down: -0.001 belongs to the second that starts at -1, with 999
    // milliseconds, and not to second 0.
    const CivilTime beforeEpoch{
        .year = 1969, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .millisecond = 999};
    EXPECT_EQ(TimeZone::utc().civilTime(unixInstant(-0.001)), beforeEpoch);
}

TEST(TimeZone, RefusesInvalidCivilTimes) {
    const TimeZone utc = TimeZone::utc();
    // Out-of-range fields must be refused and not carried over, as 29 February 2026 would
    // otherwise turn into 1 March. Second 60 is refused too, so leap seconds cannot be expressed.
    const std::vector<CivilTime> invalid = {
        {.year = 2026, .month = 2, .day = 29},
        {.year = 2026, .month = 4, .day = 31},
        {.year = 2026, .month = 13, .day = 1},
        {.year = 2026, .month = 1, .day = 0},
        {.year = 2026, .month = 1, .day = 1, .hour = 24},
        {.year = 2026, .month = 1, .day = 1, .minute = 60},
        {.year = 2026, .month = 1, .day = 1, .second = 60},
    };
    for (const CivilTime& time : invalid) {
        EXPECT_EQ(utc.instant(time), std::nullopt) << time.year << "-" << time.month << "-" << time.day;
    }
    // 2000 is a leap year although it is a century, because 400 divides it.
    EXPECT_EQ(utc.instant({.year = 2000, .month = 2, .day = 29}), unixInstant(951782400));
}

TEST(TimeZone, ResolvesDaylightSavingGapsAndRepeats) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    // 02:30 on 31 March 2024 does not exist (02:00 jumps to 03:00): read with the winter
    // offset, it lands at 03:30 summer time.
    const auto skipped = berlin.instant({.year = 2024, .month = 3, .day = 31, .hour = 2, .minute = 30});
    // 02:30 less the winter hour is 01:30 UTC, which summer time shows as 03:30.
    EXPECT_EQ(skipped, unixInstant(1711848600));
    EXPECT_EQ(berlin.civilTime(*skipped).hour, 3);
    // 02:30 on 27 October 2024 happens twice: the earlier one, still in summer time.
    EXPECT_EQ(berlin.instant({.year = 2024, .month = 10, .day = 27, .hour = 2, .minute = 30}), unixInstant(1729989000));
}

TEST(TimeZone, DaysFollowTheLocalCalendar) {
    const TimeZone saoPaulo = zoneNamed("America/Sao_Paulo");
    // On 4 November 2018 clocks in Sao Paulo jumped from 00:00 to 01:00: the day began at 01:00.
    const Timestamp dayStart = saoPaulo.startOfDay(unixInstant(1541343600));
    // This is 03:00 UTC: midnight by the old offset of -3 hours, shown as 01:00 by the new one of
    // -2.
    EXPECT_EQ(dayStart, unixInstant(1541300400));
    EXPECT_EQ(saoPaulo.civilTime(dayStart).hour, 1);
    // Noon to noon across the spring change in Berlin is 23 hours.
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    // The two instants are 82800 seconds apart. Adding a fixed 86400 would land at 13:00 local
    // time.
    EXPECT_EQ(berlin.addingDays(unixInstant(1711796400), 1), unixInstant(1711879200));
    EXPECT_EQ(berlin.addingDays(unixInstant(1711879200), -1), unixInstant(1711796400));
    // 23:30 UTC goes back to 00:00 of the same day.
    EXPECT_EQ(TimeZone::utc().startOfDay(unixInstant(1772753400)), unixInstant(1772668800));
}

TEST(TimeZone, CurrentFollowsTZ) {
    const char* before = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may not survive the setenv calls below.
    // nullopt records that TZ was unset, which differs from set but empty.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // A leading colon is dropped from the value, and an unknown zone falls back to UTC.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Europe/Berlin", "Europe/Berlin"},
        {":Asia/Tokyo", "Asia/Tokyo"},
        {"Nowhere/Special", "UTC"},
    };
    for (const auto& [value, expected] : cases) {
        setenv("TZ", value.c_str(), 1);
        // A zone remembered from the first row would fail the second, so TZ has to be read again
        // after it changes.
        EXPECT_EQ(TimeZone::current().identifier(), expected) << value;
    }
    if (saved) {
        setenv("TZ", saved->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
}

TEST(TimeZone, CopiesAreIndependentValues) {
    const TimeZone tokyo = zoneNamed("Asia/Tokyo");
    TimeZone copy = tokyo;
    EXPECT_EQ(copy.utcOffsetSeconds(unixInstant(0)), 32400);
    // Assigning to the copy must leave the source alone; tokyo is asked again below to show that
    // the two share no changeable state.
    copy = TimeZone::utc();
    EXPECT_EQ(copy.utcOffsetSeconds(unixInstant(0)), 0);
    EXPECT_EQ(tokyo.utcOffsetSeconds(unixInstant(0)), 32400);
}

}  // namespace
}  // namespace nolt
