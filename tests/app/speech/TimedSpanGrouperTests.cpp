// Timed tokens into passages: span, pause and sentence-end closings, clamping to the audio,
// and the fallback passage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/speech/TimedSpanGrouper.h"

namespace nolt::test {
namespace {

// The expected form of a passage, with plain numbers so the table stays short.
struct Passage {
    double start;
    double end;
    std::string text;
};

void expectPassages(const std::vector<TimedText>& actual, const std::vector<Passage>& expected) {
    // A wrong count leaves this helper before the loop could read past the shorter list. The
    // caller goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].startSeconds, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(actual[i].endSeconds, expected[i].end) << i;
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
    }
}

// Token texts bring their own spaces and are joined as they are; the finished passage is trimmed,
// so " Next" becomes "Next".
TEST(TimedSpanGrouper, ClosesPassagesBySpanPauseAndSentenceEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        std::vector<TimedToken> tokens;
        double duration;
        std::vector<Passage> passages;
    };
    // In the first case the pause is 5.0 - 1.2 = 3.8 s, while "world." ends only 1.2 s into its
    // passage, too early to close it. In the 12 s case the pauses are 1 s each, so only the start
    // of "g", 12 s after "a", closes the passage. "One two." lasts 3.5 s, so its full stop is
    // enough. A token from 11 to 12 s in 10 s of audio has its end clamped to 10, before its
    // start, and is dropped.
    const std::vector<Case> cases = {
        {"a pause closes; an early sentence end does not",
         {{"Hello", 0, 0.5}, {" world.", 0.6, 1.2}, {" Next", 5.0, 5.4}},
         10,
         {{0, 1.2, "Hello world."}, {5.0, 5.4, "Next"}}},
        {"a pause of exactly 3 s closes", {{"a", 0, 1}, {" b", 4, 5}}, 10, {{0, 1, "a"}, {4, 5, "b"}}},
        {"2.99 s does not", {{"a", 0, 1}, {" b", 3.99, 5}}, 10, {{0, 5, "a b"}}},
        {"12 s after the first token closes before the token",
         {{"a", 0, 1}, {" b", 2, 3}, {" c", 4, 5}, {" d", 6, 7}, {" e", 8, 9}, {" f", 10, 11}, {" g", 12, 13}},
         20,
         {{0, 11, "a b c d e f"}, {12, 13, "g"}}},
        {"a sentence end after 3 s closes",
         {{"One", 0, 1}, {" two.", 2, 3.5}, {" Three", 3.6, 4}},
         10,
         {{0, 3.5, "One two."}, {3.6, 4, "Three"}}},
        {"times are clamped to the audio", {{"late", 9, 12}}, 10, {{9, 10, "late"}}},
        {"a negative or unreadable start counts as 0", {{"x", nan, 1}}, 10, {{0, 1, "x"}}},
        {"an end before the start gives nothing, so the fallback", {{"x", 11, 12}}, 10, {{0, 10, "fallback "}}},
        {"blank tokens give the fallback", {{"  ", 0, 1}}, 10, {{0, 10, "fallback "}}},
        {"no tokens give the fallback", {}, 10, {{0, 10, "fallback "}}},
        {"an unusable duration counts as 0", {}, -1, {{0, 0, "fallback "}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The fallback text ends in a space to show that it is passed on untrimmed.
        expectPassages(TimedSpanGrouper::passages(test.tokens, "fallback ", test.duration), test.passages);
    }
}

}  // namespace
}  // namespace nolt::test
