#include "core/text/Graphemes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nolt {
namespace {

struct CountCase {
    std::string text;
    std::size_t characters;
};

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

TEST(Graphemes, CountsUserPerceivedCharacters) {
    const std::vector<CountCase> cases = {
        {"", 0},
        {"Ship it", 7},
        {"\r\n", 1},          // CR LF is one character
        {"a\r\nb\n\r", 5},    // LF CR is two
        {"a\r\nb\u00E9", 4},  // same rule on the ICU path
        {"e\u0301", 1},       // base letter and combining accent
        {"\u00E9", 1},
        {"a\u0308\u0301b", 2},                              // several marks on one base
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // family ZWJ sequence
        {"\U0001F44D\U0001F3FD", 1},                        // emoji with skin tone
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},    // two flags
        {"\u2764\uFE0F", 1},                                // emoji presentation selector
        {"\uD55C\uAD6D\uC5B4", 3},                          // precomposed Hangul syllables
        {"\u1100\u1161\u11A8", 1},                          // one syllable from conjoining jamo
        {"a\u00A0b", 3},                                    // NBSP is a character of its own
        {"a\u2028b", 3},
        {"\u0915\u094D\u0937", 1},                     // Devanagari conjunct (ICU 72 rules)
        {"a\xFF\xFE\u00E9", 4},                        // each ill-formed byte counts as one
        {"\u0301a", 2},                                // a mark at the start stands alone
        {"e\u0301\ne\u0301\r\n\u0301", 5},             // a mark after a line break stands alone
        {"\u00E9t\u00E9\u0009\u0301", 5},              // and after a control
        {"\u0E01\u0E33", 1},                           // Thai sara am is a spacing mark
        {"\u0915\u093F", 1},                           // Devanagari vowel sign on its consonant
        {"\u4F60\u597D\u200Bx", 4},                    // zero-width space is a control
        {"e" + repeated("\u0301", 40) + "e", 2},       // a long run of one accent
        {repeated("\u0301", 3) + "\u0308\u0301a", 2},  // a run at the start, then other marks
        {"e" + repeated("\u0301", 2) + "\xCC", 2},     // a run cut off inside its next copy
        {repeated("\u0E01\u0E33\u0E33", 3), 3},        // runs of a spacing mark
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(Graphemes::count(c.text), c.characters) << c.text;
    }
}

// Every text of up to three of these code points counts as many characters as the break
// iterator finds in it, whichever way the count is taken.
TEST(Graphemes, CountAgreesWithTheCharactersFound) {
    const std::vector<std::string> chunks = {
        "a",      "\r",         "\n",         "\t",         "\u00E9", "\u0301", "\u0308", "\u0E33",
        "\u0903", "\u0915",     "\u094D",     "\u0937",     "\u200B", "\u200D", "\u1100", "\u1161",
        "\uAC00", "\U0001F1E9", "\U0001F468", "\U0001F3FD", "\uFE0F", "\u0600", "\u4F60", "\xFF",
    };
    std::vector<std::string> texts;
    std::vector<std::string> last = {""};
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : last) {
            for (const std::string& chunk : chunks) longer.push_back(text + chunk);
        }
        texts.insert(texts.end(), longer.begin(), longer.end());
        last = std::move(longer);
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(Graphemes::count(text), Graphemes::characters(text).size()) << testing::PrintToString(text);
    }
}

// Long texts mostly of letters, accents and Greek, counted sixteen bytes at a time where they
// can be, with every other kind of code point and ill-formed bytes falling anywhere in them,
// across those blocks' edges too, count as many characters as the break iterator finds.
TEST(Graphemes, LongTextsCountAsTheCharactersFound) {
    const std::vector<std::string> plain = {"a",      "Z",      " ",      "~",      "\u00C0", "\u00E9", "\u02FF",
                                            "\u0301", "\u0345", "\u036F", "\u0370", "\u037E", "\u037F"};
    const std::vector<std::string> other = {"\r",         "\n",     "\t",     "\x7F",   "\u0080",
                                            "\u00AD",     "\u00BF", "\u0483", "\u0915", "\u200D",
                                            "\U0001F468", "\xFF",   "\xCC",   "\x81",   "\xCD\xFF"};
    std::uint32_t state = 12345;
    const auto next = [&](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const std::uint32_t chunks = 8 + next(60);
        for (std::uint32_t i = 0; i < chunks; ++i) {
            text += next(12) == 0 ? other[next(static_cast<std::uint32_t>(other.size()))]
                                  : plain[next(static_cast<std::uint32_t>(plain.size()))];
        }
        ASSERT_EQ(Graphemes::count(text), Graphemes::characters(text).size()) << testing::PrintToString(text);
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
