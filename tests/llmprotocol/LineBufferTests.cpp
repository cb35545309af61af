/*
 * Checks how a line buffer turns arbitrarily cut chunks of text into complete lines. Each table
 * row feeds its chunks in order to one buffer, gathers the lines from all the appends and compares
 * them, and the unfinished rest, with the expected values. The limit applies to that rest, not to
 * a line whose feed arrives in the same chunk. A separate test shows the same drop at the limit
 * the program uses.
 */
#include "llmprotocol/LLMHelperProtocol.h"
#include "llmprotocol/LineBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Lines = std::vector<std::string>;

struct AppendCase {
    const char* name;
    // Most bytes that may wait for their feed: with 4, "1234" stays pending and "12345" is
    // dropped.
    int64_t limit;
    std::vector<std::string> chunks;
    Lines lines;          // every line returned, over all chunks
    std::string pending;  // what waits at the end
};

class LineBufferCases : public testing::TestWithParam<AppendCase> {};

TEST_P(LineBufferCases, CutsChunksIntoLines) {
    const AppendCase& c = GetParam();
    LineBuffer buffer(c.limit);
    Lines lines;
    for (const std::string& chunk : c.chunks) {
        for (std::string& line : buffer.append(chunk)) {
            lines.push_back(std::move(line));
        }
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(buffer.pending(), c.pending);
}

INSTANTIATE_TEST_SUITE_P(
    Framing, LineBufferCases,
    testing::Values(
        AppendCase{"PartialLineWaitsForItsEnd", 100, {"a\nb", "c\n"}, {"a", "bc"}, ""},
        AppendCase{"EmptyLinesAreSkipped", 100, {"\n\n", "x\n\n\ny\n"}, {"x", "y"}, ""},
        AppendCase{"CarriageReturnStaysInTheLine", 100, {"x\r\n"}, {"x\r"}, ""},
        AppendCase{"TwoRequestsInOneRead", 100, {"one\ntwo\nthr"}, {"one", "two"}, "thr"},
        AppendCase{"RestLongerThanTheLimitIsDropped", 4, {"12345", "67\n"}, {"67"}, ""},
        AppendCase{"RestAtTheLimitStays", 4, {"1234"}, {}, "1234"},
        AppendCase{"LongLineWithItsFeedComesOutWhole", 4, {"12345\n"}, {"12345"}, ""},
        AppendCase{"TailOfADroppedLineIsALineOfItsOwn", 4, {"12345", "678", "9\nok\n"}, {"6789", "ok"}, ""},
        AppendCase{
            "BytesAfterTheLastFeedAreNeverALine", 100, {"{\"id\":\"1\"}\n{\"id\""}, {"{\"id\":\"1\"}"}, "{\"id\""}),
    [](const testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

TEST(LineBuffer, ProgramLimitDropsARequestLongerThan64MiB) {
    LineBuffer buffer(LLMHelperProtocol::kMaxLineBytes);
    const std::string head(static_cast<size_t>(LLMHelperProtocol::kMaxLineBytes), 'x');
    EXPECT_TRUE(buffer.append(head).empty());
    EXPECT_EQ(buffer.pending().size(), head.size());
    // This byte takes the rest one past the limit, so the whole rest goes, the new byte included,
    // and the next append starts on an empty buffer.
    EXPECT_TRUE(buffer.append("y").empty());
    EXPECT_TRUE(buffer.pending().empty());
    EXPECT_EQ(buffer.append("tail\n"), Lines{"tail"});
}

}  // namespace
}  // namespace nolt
