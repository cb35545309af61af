/*
 * Checks the link to a meeting from both ends: the builder turns an id and an optional time into
 * text, and two readers take the id and the time back out of a URL. Each test runs a table of
 * cases against static calls, so nothing passes from one case to the next. The time reader gives
 * nothing for a link under another host, and a last check feeds built text back to it.
 */
#include "core/diagnostics/NoltLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace nolt {
namespace {

// Parsed from lower-case digits while the expected link has upper-case ones, so the builder's
// cases also fix the case it writes.
const UUID kMeeting = *UUID::parse("5b0e7c1a-3f2d-4c6b-9a8e-1d2c3b4a5f60");
const std::string kLink = "nolt://meeting/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60";

TEST(NoltLink, BuildsTheLinkWithAnOptionalTime) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> seconds;
        std::string link;
    };
    // A whole number of seconds is written without a fraction. Others are rounded to one decimal
    // and keep a zero there: 12.96 becomes 13.0 and 3725.04 becomes 3725.0. A negative or
    // non-finite time is dropped, and the plain link is still built.
    const Case cases[] = {
        {std::nullopt, kLink},
        {0.0, kLink + "?t=0"},
        {12.0, kLink + "?t=12"},
        {12.5, kLink + "?t=12.5"},
        {12.96, kLink + "?t=13.0"},
        {3725.04, kLink + "?t=3725.0"},
        {-0.5, kLink},
        {-inf, kLink},
        {inf, kLink},
        {std::numeric_limits<double>::quiet_NaN(), kLink},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoltLink::meeting(kMeeting, c.seconds), c.link) << c.seconds.value_or(-1);
    }
    EXPECT_EQ(NoltLink::scheme, "nolt");
}

TEST(NoltLink, ReadsTheMeetingOnlyFromExactlyOneUuidUnderTheMeetingHost) {
    struct Case {
        std::string url;
        bool isLink;
    };
    const Case cases[] = {
        {kLink, true},
        {kLink + "/", true},
        {kLink + "?t=5&followUp=abc", true},
        {kLink + "#passage", true},
        {"NOLT://MEETING/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", true},
        {"nolt://meeting/5b0e7c1a-3f2d-4c6b-9a8e-1d2c3b4a5f60", true},
        {"nolt://meeting//5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", true},
        {"nolt://meeting/%35B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", true},
        {"nolt://meeting", false},
        {"nolt://meeting/", false},
        {kLink + "/notes", false},
        {"nolt://meeting/not-a-uuid", false},
        {"nolt://meeting/{5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60}", false},
        {"nolt:/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", false},
        {"nolt:5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", false},
        {"nolt:///5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", false},
        {"https://meeting/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", false},
        {"nolt://folder/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", false},
        {"", false},
        {"://meeting/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60", false},
    };
    for (const Case& c : cases) {
        const std::optional<UUID> id = NoltLink::meetingID(c.url);
        EXPECT_EQ(id.has_value(), c.isLink) << c.url;
        if (id) {
            EXPECT_EQ(*id, kMeeting) << c.url;
        }
    }
}

TEST(NoltLink, ReadsTheTimeOnlyFromTheFirstTItem) {
    struct Case {
        std::string query;
        std::optional<double> seconds;
    };
    // The first t item decides even when it can't be read: t=x&t=7 gives no time, not 7. Values
    // are percent-decoded before they are read as a number, so %31%32 is 12 and %20 is a space,
    // refused on either side. 1e999 overflows a double and counts as no time.
    const Case cases[] = {
        {"t=90", 90.0},
        {"t=1e2", 100.0},
        {"t=12.25", 12.25},
        {"t=0x10", 16.0},
        {"t=-0", 0.0},
        {"t=%31%32", 12.0},
        {"t=5&t=7", 5.0},
        {"followUp=k1&t=5", 5.0},
        {"t=-5", std::nullopt},
        {"t=inf", std::nullopt},
        {"t=nan", std::nullopt},
        {"t=1e999", std::nullopt},
        {"t=abc", std::nullopt},
        {"t= 5", std::nullopt},
        {"t=%205", std::nullopt},
        {"t=5%20", std::nullopt},
        {"t=", std::nullopt},
        {"t", std::nullopt},
        {"T=5", std::nullopt},
        {"t=x&t=7", std::nullopt},
        {"t=%zz&t=7", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string url = kLink + "?" + c.query;
        EXPECT_EQ(NoltLink::seconds(url), c.seconds) << url;
    }
    EXPECT_EQ(NoltLink::seconds(kLink), std::nullopt);
    EXPECT_EQ(NoltLink::seconds("nolt://folder/5B0E7C1A-3F2D-4C6B-9A8E-1D2C3B4A5F60?t=5"), std::nullopt);
    EXPECT_EQ(NoltLink::seconds("https://example.com/?t=5"), std::nullopt);
    // What the builder writes, the reader reads back.
    EXPECT_EQ(NoltLink::seconds(NoltLink::meeting(kMeeting, 12.5)), 12.5);
}

}  // namespace
}  // namespace nolt
