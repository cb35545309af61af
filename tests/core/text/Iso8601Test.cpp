#include "core/text/Iso8601.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

TimeZone zone(std::string_view identifier) { return TimeZone::named(identifier).value_or(TimeZone::utc()); }

TEST(Iso8601, WritesUTCWithTruncatedMilliseconds) {
    const std::vector<std::pair<double, std::string>> cases = {
        {1772719629.042, "2026-03-05T14:07:09.042Z"},
        {1772719629.0429, "2026-03-05T14:07:09.042Z"},  // truncated, not rounded
        {1772719629.9999, "2026-03-05T14:07:09.999Z"},
        {0, "1970-01-01T00:00:00.000Z"},
        {-0.001, "1969-12-31T23:59:59.999Z"},
        {951782400.5, "2000-02-29T00:00:00.500Z"},
    };
    for (const auto& [instant, text] : cases) {
        EXPECT_EQ(Iso8601::utcWithMilliseconds(instant), text);
    }
    EXPECT_EQ(Iso8601::utc(1772719629.999), "2026-03-05T14:07:09Z");
}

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

TEST(Iso8601, ParsesDaysStrictly) {
    EXPECT_EQ(Iso8601::parseDay("2024-02-29"), (CivilTime{.year = 2024, .month = 2, .day = 29}));
    const std::vector<std::string> refused = {
        "2023-02-29", "2024-2-29",  "2024-02-29 ", " 2024-02-29", "2024/02/29", "24-02-29", "2024-13-01",
        "\uFF12\uFF10\uFF12\uFF14-02-29",  // full-width digits
        "\u0662\u0660\u0662\u0664-02-29",  // Arabic-Indic digits
        "",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(Iso8601::parseDay(text), std::nullopt) << text;
    }
}

TEST(Iso8601, ParsesInternetDateTimes) {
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
        EXPECT_EQ(Iso8601::parseDateTime(text), instant) << text;
    }
}

}  // namespace
}  // namespace nolt
