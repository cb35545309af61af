#include "core/ask/HedgeCheck.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Hedges = std::vector<std::string>;

// The finder itself is the note documents' hedge finder, tested with them.
TEST(HedgeCheckTest, ReportsOnlyHedgesTheStatementDropped) {
    EXPECT_EQ(HedgeCheck::hedges("Maybe we launch in May", "we might launch in May, not sure yet"), Hedges{});
    EXPECT_EQ(HedgeCheck::hedges("We launch in May", "we might launch in May, not sure yet"),
              (Hedges{"might", "not sure"}));
    EXPECT_EQ(HedgeCheck::hedges("We launch in May", "we launch in May"), Hedges{});
}

}  // namespace
}  // namespace nolt
