/*
 * Checks the short wording of a duration against a table of seconds that includes negative and
 * non-finite values.
 */
#include "core/transcript/DurationText.h"

#include <gtest/gtest.h>

#include <limits>

namespace nolt {
namespace {

TEST(DurationText, GivesSecondsMinutesAndHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Rounding comes before the choice of unit: 59.5 becomes 60 seconds and so 1 min, and 3700 is
    // 61.67 minutes, rounded to 62, hence 1 h 2 min.
    const std::vector<Case> cases = {
        {0, "0 s"},
        {45, "45 s"},
        {59.4, "59 s"},
        {59.5, "1 min"},
        {89, "1 min"},
        {90, "2 min"},
        {3540, "59 min"},
        {3600, "1 h"},
        {3700, "1 h 2 min"},
        {5430, "1 h 31 min"},
        {7200, "2 h"},
        {-5, "0 s"},
        {std::numeric_limits<double>::quiet_NaN(), "Duration unavailable"},
        {std::numeric_limits<double>::infinity(), "Duration unavailable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DurationText::brief(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace nolt
