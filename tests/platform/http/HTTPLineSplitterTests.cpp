#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/HTTPLineSplitter.h"

namespace nolt {
namespace {

TEST(HTTPLineSplitter, CutsAnyChunkingIntoTheSameLines) {
    const std::string body = "{\"a\":1}\r\n\ndata: x\nlast";
    const std::vector<std::string> expected = {"{\"a\":1}", "", "data: x", "last"};
    for (std::size_t size : {1, 2, 3, 7, 100}) {
        SCOPED_TRACE(size);
        HTTPLineSplitter splitter;
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < body.size(); at += size) {
            ASSERT_TRUE(splitter.append(std::string_view(body).substr(at, size), lines));
        }
        if (auto last = splitter.finish()) lines.push_back(*last);
        EXPECT_EQ(lines, expected);
        EXPECT_FALSE(splitter.finish());
    }
}

TEST(HTTPLineSplitter, AnUnendingLinePastTheLimitFails) {
    HTTPLineSplitter splitter(8);
    std::vector<std::string> lines;
    EXPECT_TRUE(splitter.append("12345678\n1234", lines));
    EXPECT_TRUE(splitter.append("5678", lines));
    EXPECT_FALSE(splitter.append("9", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"12345678"});
}

}  // namespace
}  // namespace nolt
