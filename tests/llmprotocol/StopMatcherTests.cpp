/*
 * Checks that streamed text is shown as early as possible without ever showing part of a stop
 * string. Each row feeds one matcher step by step and compares the text released, the text held
 * back and the stopped state after each feed. A final flush must give out what was still held and
 * leave nothing behind.
 */
#include "llmprotocol/StopMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

struct Step {
    std::string feed;
    std::string shown;
    // The longest end of the text so far that could still grow into a stop. With the stops "abcd"
    // and "cx", "zabc" holds "abc" and not just "c".
    std::string held;
    // Once true it stays true, and later feeds show nothing.
    bool stopped;
};

struct StreamCase {
    const char* name;
    std::vector<std::string> stops;
    std::vector<Step> steps;
    // Held text is ordinary text if the stream ends before the stop is complete, so "ME" with the
    // stop "END" still yields its "E" here.
    std::string flushed;
};

class StopMatcherStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(StopMatcherStreams, HoldsBackWhatMayBecomeAStop) {
    const StreamCase& c = GetParam();
    StopMatcher matcher(c.stops);
    for (const Step& step : c.steps) {
        EXPECT_EQ(matcher.feed(step.feed), step.shown) << "fed " << step.feed;
        EXPECT_EQ(matcher.held(), step.held) << "fed " << step.feed;
        EXPECT_EQ(matcher.stopped(), step.stopped) << "fed " << step.feed;
    }
    EXPECT_EQ(matcher.flush(), c.flushed);
    EXPECT_EQ(matcher.held(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StopMatcherStreams,
    testing::Values(
        StreamCase{
            "StopSplitOverThreeFeeds",
            {"END"},
            {{"abc E", "abc ", "E", false}, {"N", "", "EN", false}, {"D more", "", "", true}, {"late", "", "", true}},
            ""},
        StreamCase{"NoPrefixIsShownAtOnce", {"END"}, {{"Eagle", "Eagle", "", false}}, ""},
        StreamCase{"OnlyTheEndIsHeld", {"END"}, {{"ME", "M", "E", false}}, "E"},
        StreamCase{"EarliestOccurrenceWins", {"xy", "abc"}, {{"abcxy", "", "", true}}, ""},
        StreamCase{"LongestPossiblePrefixIsHeld", {"abcd", "cx"}, {{"zabc", "z", "abc", false}}, "abc"},
        StreamCase{"TextBeforeTheStopIsShown", {"</s>"}, {{"one two</s>three", "one two", "", true}}, ""},
        // A combining accent turns "E" into another character, which no stop begins with.
        StreamCase{"CountsCharactersNotBytes", {"END"}, {{"ME\u0301", "ME\u0301", "", false}}, ""},
        StreamCase{"NoStopsShowsEverything", {}, {{"abc", "abc", "", false}}, ""}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(StopMatcher, EmptyStopStringsAreLeftOut) {
    const StopMatcher matcher({"", "STOP", ""});
    EXPECT_EQ(matcher.stops(), std::vector<std::string>{"STOP"});
}

}  // namespace
}  // namespace nolt
