#include "core/text/Iso8601.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

TimeZone zone(std::string_view identifier) { return TimeZone::named(identifier).value_or(TimeZone::utc()); }

TEST(Iso8601, WritesZonedTimesWithTheirOffset) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Europe/Berlin", "2026-09-25T14:00:00+02:00"},
        {"America/New_York", "2026-09-25T08:00:00-04:00"},
        {"Asia/Kolkata", "2026-09-25T17:30:00+05:30"},
        {"America/St_Johns", "2026-09-25T09:30:00-02:30"},
        {"Europe/London", "2026-09-25T13:00:00+01:00"},
        {"UTC", "2026-09-25T12:00:00Z"},
    };
    for (const auto& [identifier, text] : cases) {
        EXPECT_EQ(Iso8601::zoned(1790337600, zone(identifier)), text) << identifier;
    }
    // A zone whose offset is zero at the instant writes Z, as UTC does.
    EXPECT_EQ(Iso8601::zoned(1768478400, zone("Europe/London")), "2026-01-15T12:00:00Z");
}

TEST(Iso8601, WritesTheLocalDay) {
    EXPECT_EQ(Iso8601::day(1772753400, zone("Asia/Tokyo")), "2026-03-06");
    EXPECT_EQ(Iso8601::day(1772753400, TimeZone::utc()), "2026-03-05");
    EXPECT_EQ(Iso8601::day(1772753400, zone("America/Los_Angeles")), "2026-03-05");
}

}  // namespace
}  // namespace nolt
