// The cleaning of outside text before it enters a record, and the isolation of a name put into a
// sentence.
#include "core/text/OutsideText.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using OutsideText::Allowed;

TEST(OutsideText, CleansTheControlsThatAFieldDoesNotKeep) {
    struct Case {
        std::string text;
        Allowed allowed;
        std::string cleaned;
        bool holds;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases = {
        {"Board sync", Allowed::none, "Board sync", false},
        {"Invoice \u202Egnp.exe", Allowed::none, "Invoice gnp.exe", true},
        {"Budget\0 review"s, Allowed::none, "Budget review", true},
        {"Board\u0085sync\x7F", Allowed::none, "Boardsync", true},
        {"\u2066Plan\u2069 \u202A\u202B\u202C\u202D\u2067\u2068", Allowed::none, "Plan ", true},
        {"Two\nlines\tand\r", Allowed::none, "Twolinesand", true},
        {"Two\nlines\tand\r\x1B", Allowed::lineBreaks, "Two\nlines\tand\r", true},
        // Right-to-left text itself and the marks that a name may need stay.
        {"\u05E9\u05DC\u05D5\u05DD \u200F\u200E", Allowed::none, "\u05E9\u05DC\u05D5\u05DD \u200F\u200E", false},
        {"caf\xC3", Allowed::none, "caf\uFFFD", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(OutsideText::cleaned(testCase.text, testCase.allowed), testCase.cleaned);
        EXPECT_EQ(OutsideText::holdsControls(testCase.text, testCase.allowed), testCase.holds);
    }
}

TEST(OutsideText, IsolatesANameCleanedOfItsOwnControls) {
    EXPECT_EQ(OutsideText::isolated("Board sync"), "\u2068Board sync\u2069");
    EXPECT_EQ(OutsideText::isolated("\u202Egnp.exe"), "\u2068gnp.exe\u2069");
    EXPECT_EQ(OutsideText::isolated(""), "\u2068\u2069");
}

}  // namespace
}  // namespace nolt
