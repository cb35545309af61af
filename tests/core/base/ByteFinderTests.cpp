#include "core/base/ByteFinder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace nolt {
namespace {

struct Case {
    std::string text;
    std::string needle;
    bool found;
};

const std::string padding(37, '.');

TEST(ByteFinder, FindsTheStringWhereverItLies) {
    const Case cases[] = {
        {"budget review", "budget review", true},
        {"budget review", "budget r", true},
        {"budget review", "review", true},
        {"budget review", "get rev", true},
        {"budget review", "budget  review", false},
        {"budget", "budget review", false},
        {"", "b", false},
        {"anything", "", true},
        {"", "", true},
        {"x", "x", true},
        {"xy", "yx", false},
        {padding + "b", "b", true},
        {padding + "ab", "ab", true},
        // First and last bytes agree where the middle does not, in a block and in the tail.
        {padding + "bxxxr" + padding, "byyyr", false},
        {"bxxxr bxxxr bxxxr bxxxr", "byyyr", false},
        // Across the sixteen-byte blocks: at each start the match is the only one.
        {std::string(15, '.') + "phrase" + padding, "phrase", true},
        {std::string(16, '.') + "phrase" + padding, "phrase", true},
        {std::string(17, '.') + "phrase", "phrase", true},
        {padding + "phras", "phrase", false},
        {"caf\xC3\xA9 menu", "\xC3\xA9 m", true},
        {std::string("a\0b", 3) + padding, std::string("\0b", 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.needle + "\" in \"" + c.text + "\"");
        EXPECT_EQ(ByteFinder(c.needle).in(c.text), c.found);
    }
}

// With the case ignored, a small-letter string is found over capitals in the block and in the
// tail; other bytes, and bytes outside ASCII, are compared as they are.
TEST(ByteFinder, FindsASmallLetterStringOverCapitalsWhenTheCaseIsIgnored) {
    const Case cases[] = {
        {"Budget Review", "budget review", true},
        {"BUDGET REVIEW", "budget r", true},
        {padding + "BUDGET REVIEW" + padding, "get rev", true},
        {"[ROADMAP] 3:00", "[roadmap] 3:00", true},
        {"[ROADMAP] 3:00", "roadmap]", true},
        {padding + "@BC" + padding, "`bc", false},
        {"xB", "xb", true},
        {"Budget Review", "Budget", false},  // a capital in the string is never found
        {"caf\xC3\xA9 MENU", "\xC3\xA9 m", true},
        {"anything", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.needle + "\" in \"" + c.text + "\"");
        EXPECT_EQ(ByteFinder(c.needle).inIgnoringASCIICase(c.text), c.found);
    }
}

// Short texts of few letters, so that partial matches abound: the finder agrees with a plain
// search on each, as it is and with the case ignored.
TEST(ByteFinder, AgreesWithAPlainSearchOnManyTexts) {
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    const auto word = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + next() % 3);
        return text;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string needle = word(1 + next() % 6);
        const std::string text = word(next() % 70);
        ASSERT_EQ(ByteFinder(needle).in(text), text.find(needle) != std::string::npos) << needle << " in " << text;
        std::string mixed = text;
        for (char& c : mixed) c = next() % 2 ? static_cast<char>(c - 'a' + 'A') : c;
        ASSERT_EQ(ByteFinder(needle).inIgnoringASCIICase(mixed), text.find(needle) != std::string::npos)
            << needle << " in " << mixed;
    }
}

}  // namespace
}  // namespace nolt
