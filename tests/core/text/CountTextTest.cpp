// A count and its noun: the singular for exactly one, for any integer type, with a plural that
// is not the singular and "s" given where the noun needs one.
#include "core/text/CountText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace nolt {
namespace {

TEST(CountText, TheSingularIsForExactlyOne) {
    const struct {
        std::int64_t count;
        const char* one;
        const char* many;
        const char* text;
    } cases[] = {{0, "meeting", "", "0 meetings"},
                 {1, "meeting", "", "1 meeting"},
                 {2, "meeting", "", "2 meetings"},
                 {-1, "day", "", "-1 days"},
                 {1, "entry", "entries", "1 entry"},
                 {3, "entry", "entries", "3 entries"},
                 {1, "linked conversation", "", "1 linked conversation"}};
    for (const auto& c : cases) EXPECT_EQ(CountText::counted(c.count, c.one, c.many), c.text) << c.count;
    EXPECT_EQ(CountText::counted(std::size_t{1}, "file"), "1 file");
    EXPECT_EQ(CountText::noun(std::size_t{2}, "file"), "files");
}

TEST(CountText, GroupsThousandsWithCommas) {
    const struct {
        std::int64_t count;
        const char* text;
    } cases[] = {{0, "0"},        {12, "12"},           {999, "999"},           {1000, "1,000"},
                 {4096, "4,096"}, {60000, "60,000"},    {1234567, "1,234,567"}, {-1000, "-1,000"},
                 {-999, "-999"},  {-123456, "-123,456"}};
    for (const auto& c : cases) EXPECT_EQ(CountText::grouped(c.count), c.text) << c.count;
    EXPECT_EQ(CountText::grouped(std::size_t{4000}), "4,000");
}

}  // namespace
}  // namespace nolt
