#include "core/ask/HedgeCheck.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Hedges = std::vector<std::string>;

TEST(HedgeCheckTest, FindsPhrasesAndWholeWordsInTextOrder) {
    struct Case {
        std::string_view text;
        Hedges hedges;
    };
    const Case cases[] = {
        {"We\u2019ll see what budget allows", {"we'll see"}},
        {"Maybe Friday, maybe Monday", {"maybe"}},
        {"We ship only if legal agrees, if not we wait", {"only if"}},
        {"commonly iffy", {"only if"}},
        {"hopeful tries aimed", {}},
        {"it's try2", {"try"}},
        {"TBD by Friday", {"tbd"}},
        {"Perhaps, I am not sure", {"perhaps", "not sure"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HedgeCheck::found(c.text), c.hedges) << c.text;
    }
}

TEST(HedgeCheckTest, ReportsOnlyHedgesTheStatementDropped) {
    EXPECT_EQ(HedgeCheck::hedges("Maybe we launch in May", "we might launch in May, not sure yet"), Hedges{});
    EXPECT_EQ(HedgeCheck::hedges("We launch in May", "we might launch in May, not sure yet"),
              (Hedges{"might", "not sure"}));
    EXPECT_EQ(HedgeCheck::hedges("We launch in May", "we launch in May"), Hedges{});
}

}  // namespace
}  // namespace nolt
