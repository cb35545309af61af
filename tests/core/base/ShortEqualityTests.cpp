#include "core/base/ShortEquality.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

// Every length each way of comparing covers, with the one differing byte at each place: the
// first, the last and each one between, where the two words of the short ways overlap too.
TEST(ShortEquality, FindsADifferenceAtAnyPlaceOfAnyLength) {
    for (std::size_t size = 0; size <= 40; ++size) {
        const std::string text(size, 'k');
        // Copies, so that equal bytes at other addresses are compared.
        EXPECT_TRUE(sameBytes(std::string(text), std::string(text))) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = text;
            other[at] = 'K';
            EXPECT_FALSE(sameBytes(text, other)) << size << " at " << at;
            EXPECT_FALSE(sameBytes(other, text)) << size << " at " << at;
        }
    }
}

TEST(ShortEquality, TextsOfOtherLengthsDiffer) {
    EXPECT_FALSE(sameBytes("date", "dateTime"));
    EXPECT_FALSE(sameBytes("", "a"));
    EXPECT_FALSE(sameBytes(std::string_view("id\0", 3), "id"));
    EXPECT_TRUE(sameBytes("", ""));
    EXPECT_TRUE(sameBytes("responseStatus", "responseStatus"));
}

}  // namespace
}  // namespace nolt
