/*
 * Checks how seconds of audio become clock texts, rounded durations, minute counts and whole
 * numbers. Tables pair an input with its expected result, and the seconds are printed on failure
 * to identify the row. Across the functions, finite negative times count as zero, while NaN,
 * infinities and values too large for a 64-bit integer yield an "unavailable" text or no value.
 */
#include "core/text/AudioTimeText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace nolt {
namespace {

using AudioTimeText::Rounding;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Rounding comes before the split into hours, minutes and seconds, so a carry reaches every unit:
// 3599.9 rounded to nearest is 3600 and reads "1:00:00", not "59:60". Without hours the minutes
// grow past 59, as 3725 = 62 * 60 + 5 gives "62:05". Padding affects only a leading minute field:
// once an hour is shown, the minutes have two digits either way. The value 1e19 is finite but
// exceeds the 64-bit range, so it has no clock text.
TEST(AudioTimeText, ClockTexts) {
    struct Case {
        double seconds;
        bool hours;
        bool padded;
        Rounding rule;
        const char* text;
    };
    const Case cases[] = {
        {65, false, true, Rounding::towardZero, "01:05"},
        {65, false, false, Rounding::towardZero, "1:05"},
        {0, false, true, Rounding::towardZero, "00:00"},
        {3725, false, true, Rounding::towardZero, "62:05"},
        {3725, true, true, Rounding::towardZero, "1:02:05"},
        {3725, true, false, Rounding::towardZero, "1:02:05"},
        {3599.9, true, true, Rounding::towardZero, "59:59"},
        {3599.9, true, true, Rounding::toNearestOrAwayFromZero, "1:00:00"},
        {59.9, false, true, Rounding::towardZero, "00:59"},
        {59.9, false, true, Rounding::toNearestOrAwayFromZero, "01:00"},
        {-3, false, true, Rounding::towardZero, "00:00"},
        {-3, false, true, Rounding::down, "00:00"},
        {360000, false, true, Rounding::towardZero, "6000:00"},
        {360000, true, true, Rounding::towardZero, "100:00:00"},
        {kNaN, false, true, Rounding::towardZero, "Time unavailable"},
        {kInfinity, true, true, Rounding::towardZero, "Time unavailable"},
        {1e19, false, true, Rounding::towardZero, "Time unavailable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioTimeText::clock(c.seconds, c.hours, c.padded, c.rule), c.text) << c.seconds;
    }
    // The seconds alone: without hours, padded minutes, toward zero.
    EXPECT_EQ(AudioTimeText::clock(3725.9), "62:05");
    // Truncation keeps a clock from showing a second that has not been reached: 5.99 stays at
    // "00:05".
    EXPECT_EQ(AudioTimeText::clock(5.99), "00:05");
    EXPECT_EQ(AudioTimeText::unavailable, "Time unavailable");
}

// The clock of a passage, as notes, exports, transcripts and the assistant show it.
TEST(AudioTimeText, PassageClocksShowMinutesBelowAnHourAndHoursFromThen) {
    // The hour field appears exactly at 3600. Just below it, 3599.99 is cut to 3599 and still
    // reads "59:59".
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00"},
        {42.9, "00:42"},
        {59.99, "00:59"},
        {307.5, "05:07"},
        {-5, "00:00"},
        {3599.99, "59:59"},
        {3600, "1:00:00"},
        {3725.9, "1:02:05"},
        {360000, "100:00:00"},
        {kNaN, "Time unavailable"},
        {kInfinity, "Time unavailable"},
        {1e19, "Time unavailable"},
        {1e300, "Time unavailable"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(AudioTimeText::clock(seconds, /*hours=*/true), text) << seconds;
    }
}

// Halves go up here, unlike in the default clock: 25.5 gives "00:26". At 3599.5 the rounding also
// crosses into the hour form, since the sum becomes 3600.
TEST(AudioTimeText, DurationsRoundToTheNearestSecond) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00"},        {25.4, "00:25"},   {25.5, "00:26"}, {25.6, "00:26"},
        {3599.5, "1:00:00"}, {3725, "1:02:05"}, {-3, "00:00"},   {kNaN, "Time unavailable"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(AudioTimeText::duration(seconds), text) << seconds;
}

// The quotient by 60 is rounded: 89 / 60 is about 1.48 and gives 1, while 90 / 60 is 1.5 and gives
// 2. Likewise 29 seconds count as no minute and 30 as one. Hours are not split off, so 7200
// seconds read "120 min".
TEST(AudioTimeText, MinuteCountsRoundHalvesAwayFromZero) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {89, "1 min"},
        {90, "2 min"},
        {29, "0 min"},
        {30, "1 min"},
        {-600, "0 min"},
        {7200, "120 min"},
        {kInfinity, "Duration unavailable"},
        {-kInfinity, "Duration unavailable"},
        {kNaN, "Duration unavailable"},
        {1e300, "Duration unavailable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioTimeText::minutes(c.seconds), c.text) << c.seconds;
    }
}

// Ties separate the nearest rules: 2.5 goes to 3 away from zero but to 2 toward even, and 3.5 goes
// to 4 because 4 is even. Finite negatives end at 0 under every rule, even those that would round
// -2.5 to -3. Negative infinity is not clamped in this way and gives no value.
TEST(AudioTimeText, IntegerRoundsByEveryRuleAndNeverGoesNegative) {
    struct Case {
        double seconds;
        Rounding rule;
        // Empty when the seconds have no 64-bit whole number, which keeps that case distinct from
        // a real 0.
        std::optional<std::int64_t> whole;
    };
    const Case cases[] = {
        {2.5, Rounding::towardZero, 2},
        {2.5, Rounding::toNearestOrAwayFromZero, 3},
        {2.5, Rounding::toNearestOrEven, 2},
        {3.5, Rounding::toNearestOrEven, 4},
        {2.4, Rounding::toNearestOrEven, 2},
        {2.6, Rounding::toNearestOrEven, 3},
        {2.5, Rounding::up, 3},
        {2.5, Rounding::down, 2},
        {2.5, Rounding::awayFromZero, 3},
        {2.0, Rounding::up, 2},
        {-2.5, Rounding::towardZero, 0},
        {-2.5, Rounding::toNearestOrAwayFromZero, 0},
        {-2.5, Rounding::toNearestOrEven, 0},
        {-2.5, Rounding::up, 0},
        {-2.5, Rounding::down, 0},
        {-2.5, Rounding::awayFromZero, 0},
        {9223372036854774784.0, Rounding::towardZero, 9223372036854774784},  // the largest double below 2^63
        {9223372036854775808.0, Rounding::towardZero, std::nullopt},
        {kNaN, Rounding::towardZero, std::nullopt},
        {-kInfinity, Rounding::towardZero, std::nullopt},
    };
    for (const Case& c : cases) {
        // The rule is printed as well because the seconds alone do not identify a row: 2.5 appears
        // under six rules.
        EXPECT_EQ(AudioTimeText::integer(c.seconds, c.rule), c.whole)
            << c.seconds << " rule " << static_cast<int>(c.rule);
    }
    // Without a rule argument the fraction is dropped.
    EXPECT_EQ(AudioTimeText::integer(7.9), 7);
}

}  // namespace
}  // namespace nolt
