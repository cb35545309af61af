#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/http/HTTPContentRange.h"

namespace nolt {
namespace {

TEST(HTTPContentRange, ReadsOnlyTheSingleRangeForm) {
    struct Case {
        std::string text;
        std::optional<HTTPContentRange> expected;
    };
    const std::vector<Case> cases = {
        {"bytes 1000-4999/5000", HTTPContentRange{1000, 4999, 5000}},
        {"bytes 0-0/1", HTTPContentRange{0, 0, 1}},
        {"bytes 10-20/*", HTTPContentRange{10, 20, std::nullopt}},
        {"bytes 0-18446744073709551614/18446744073709551615",
         HTTPContentRange{0, 18446744073709551614ull, 18446744073709551615ull}},
        {"bytes */5000", std::nullopt},       // an unsatisfied range
        {"bytes 20-10/5000", std::nullopt},   // last before first
        {"bytes 0-4999/4999", std::nullopt},  // past the length
        {"bytes -1-10/20", std::nullopt},
        {"bytes +1-10/20", std::nullopt},
        {"bytes  1-10/20", std::nullopt},
        {"bytes 1-10/20 ", std::nullopt},
        {"items 1-10/20", std::nullopt},
        {"bytes 1-99999999999999999999/*", std::nullopt},  // overflow
        {"", std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(HTTPContentRange::parse(each.text), each.expected);
    }
}

}  // namespace
}  // namespace nolt
