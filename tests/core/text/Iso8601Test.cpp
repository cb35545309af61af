/*
 * Checks the ISO 8601 texts written for an instant in a time zone: the full local time with its
 * offset, and the local day alone. Both functions return an optional, which is empty when the
 * local year does not fit four digits or the time is not finite.
 */
#include "core/text/Iso8601.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

Timestamp atUnix(double seconds) { return Timestamp::fromUnixSeconds(seconds); }

// An unknown identifier falls back to UTC, so a missing zone shows up as a wrong text in the
// comparison instead of an empty optional being dereferenced.
TimeZone zone(std::string_view identifier) { return TimeZone::named(identifier).value_or(TimeZone::utc()); }

TEST(Iso8601, WritesZonedTimesWithTheirOffset) {
    // One instant, 12:00 UTC, seen from several zones. Kolkata and St. John's cover offsets that
    // are not whole hours, the latter negative: 12:00 minus 2:30 is 09:30.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Europe/Berlin", "2026-09-25T14:00:00+02:00"}, {"America/New_York", "2026-09-25T08:00:00-04:00"},
        {"Asia/Kolkata", "2026-09-25T17:30:00+05:30"},  {"America/St_Johns", "2026-09-25T09:30:00-02:30"},
        {"Europe/London", "2026-09-25T13:00:00+01:00"}, {"UTC", "2026-09-25T12:00:00Z"},
    };
    for (const auto& [identifier, text] : cases) {
        EXPECT_EQ(Iso8601::zoned(atUnix(1790337600), zone(identifier)), text) << identifier;
    }
    // A zone whose offset is zero at the instant writes Z, as UTC does.
    EXPECT_EQ(Iso8601::zoned(atUnix(1768478400), zone("Europe/London")), "2026-01-15T12:00:00Z");
}

TEST(Iso8601, WritesTheLocalDay) {
    // At 23:30 UTC on 5 March it is 08:30 on the 6th in Tokyo and 15:30 on the 5th in Los Angeles.
    EXPECT_EQ(Iso8601::day(atUnix(1772753400), zone("Asia/Tokyo")), "2026-03-06");
    EXPECT_EQ(Iso8601::day(atUnix(1772753400), TimeZone::utc()), "2026-03-05");
    EXPECT_EQ(Iso8601::day(atUnix(1772753400), zone("America/Los_Angeles")), "2026-03-05");
}

TEST(Iso8601, WritesNothingOutsideFourDigitLocalYears) {
    const TimeZone tokyo = zone("Asia/Tokyo");
    // 9999-12-31T20:00:00Z is already the year 10000 in Tokyo.
    const Timestamp lastEvening = atUnix(253402286400);
    EXPECT_EQ(Iso8601::zoned(lastEvening, TimeZone::utc()), "9999-12-31T20:00:00Z");
    EXPECT_EQ(Iso8601::day(lastEvening, TimeZone::utc()), "9999-12-31");
    // The first entry fails only because of Tokyo's nine hours, as the UTC checks above show. The
    // last is finite but far below any four-digit year.
    const Timestamp outside[] = {lastEvening, Timestamp(std::numeric_limits<double>::quiet_NaN()),
                                 Timestamp(std::numeric_limits<double>::infinity()), Timestamp(-1e300)};
    for (const Timestamp time : outside) {
        EXPECT_EQ(Iso8601::zoned(time, tokyo), std::nullopt) << time.secondsSinceReferenceDate();
        EXPECT_EQ(Iso8601::day(time, tokyo), std::nullopt) << time.secondsSinceReferenceDate();
    }
}

}  // namespace
}  // namespace nolt
