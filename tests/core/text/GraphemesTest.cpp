#include "core/text/Graphemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

struct CountCase {
    std::string text;
    std::size_t characters;
};

TEST(Graphemes, CountsUserPerceivedCharacters) {
    const std::vector<CountCase> cases = {
        {"", 0},
        {"Ship it", 7},
        {"\r\n", 1},                                         // CR LF is one character
        {"a\r\nb\n\r", 5},                                   // LF CR is two
        {"a\r\nb\u00E9", 4},                                 // same rule on the ICU path
        {"e\u0301", 1},                                      // base letter and combining accent
        {"\u00E9", 1},
        {"a\u0308\u0301b", 2},                               // several marks on one base
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // family ZWJ sequence
        {"\U0001F44D\U0001F3FD", 1},                         // emoji with skin tone
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},    // two flags
        {"\u2764\uFE0F", 1},                                 // emoji presentation selector
        {"\uD55C\uAD6D\uC5B4", 3},                           // precomposed Hangul syllables
        {"\u1100\u1161\u11A8", 1},                           // one syllable from conjoining jamo
        {"a\u00A0b", 3},                                     // NBSP is a character of its own
        {"a\u2028b", 3},
        {"\u0915\u094D\u0937", 1},                           // Devanagari conjunct (ICU 72 rules)
        {"a\xFF\xFE\u00E9", 4},                             // each ill-formed byte counts as one
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(Graphemes::count(c.text), c.characters) << c.text;
    }
}

TEST(Graphemes, PrefixNeverCutsInsideACharacter) {
    struct PrefixCase {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::vector<PrefixCase> cases = {
        {"hello", 0, ""},
        {"hello", 3, "hel"},
        {"hello", 9, "hello"},
        {"", 4, ""},
        {"a\r\nb", 2, "a\r\n"},
        {"e\u0301tude", 1, "e\u0301"},
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 1, "\U0001F1E9\U0001F1EA"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467!", 1, "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
    };
    for (const PrefixCase& c : cases) {
        EXPECT_EQ(Graphemes::prefix(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
    }
}

TEST(Graphemes, CharactersAreViewsCoveringTheText) {
    const std::string text = "ae\u0301\U0001F1E9\U0001F1EA\r\n!";
    const std::vector<std::string_view> characters = Graphemes::characters(text);
    EXPECT_EQ(characters, (std::vector<std::string_view>{"a", "e\u0301", "\U0001F1E9\U0001F1EA", "\r\n", "!"}));
    EXPECT_EQ(characters.front().data(), text.data());
    EXPECT_TRUE(Graphemes::characters("").empty());
}

}  // namespace
}  // namespace nolt
