#include <gtest/gtest.h>

#include <limits>

#include "app/speech/TimedSpanGrouper.h"

namespace nolt {

// Found by argument-dependent lookup, so it lives in the record's own namespace.
static bool operator==(const TimedText& left, const TimedText& right) {
    return left.startSeconds == right.startSeconds && left.endSeconds == right.endSeconds && left.text == right.text;
}

namespace {

TEST(TimedSpanGrouper, ClosesPassagesAtPausesLengthsAndSentenceEnds) {
    struct Case {
        const char* name;
        std::vector<TimedToken> tokens;
        double duration;
        std::vector<TimedText> passages;
    };
    const Case cases[] = {
        {"a pause of 3 s", {{" Hello", 0, 1}, {" there", 4, 5}}, 10, {{0, 1, "Hello"}, {4, 5, "there"}}},
        {"12 s after the first start",
         {{" one", 0, 5}, {" two", 6, 11}, {" three", 12, 13}},
         20,
         {{0, 11, "one two"}, {12, 13, "three"}}},
        {"a sentence end once 3 s are spanned",
         {{" Short.", 0, 1}, {" Long", 1, 2}, {" enough.", 2, 3.5}, {" Next", 3.5, 4}},
         10,
         {{0, 3.5, "Short. Long enough."}, {3.5, 4, "Next"}}},
        {"clamped to the duration and dropped when empty",
         {{" early", -1, 1}, {" late", 1.5, 9}, {" ", 20, 21}},
         5,
         {{0, 5, "early late"}}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(TimedSpanGrouper::passages(item.tokens, "fallback", item.duration), item.passages) << item.name;
    }
}

TEST(TimedSpanGrouper, FallsBackToOnePassageOverTheWholeRecording) {
    EXPECT_EQ(TimedSpanGrouper::passages({}, "all of it", 7), (std::vector<TimedText>{{0, 7, "all of it"}}));
    EXPECT_EQ(TimedSpanGrouper::passages({{" beyond", 9, 10}}, "all of it", 7),
              (std::vector<TimedText>{{0, 7, "all of it"}}));
    EXPECT_EQ(TimedSpanGrouper::passages({}, "x", std::numeric_limits<double>::quiet_NaN()),
              (std::vector<TimedText>{{0, 0, "x"}}));
    EXPECT_EQ(TimedSpanGrouper::passages({}, "x", -3), (std::vector<TimedText>{{0, 0, "x"}}));
}

}  // namespace
}  // namespace nolt
