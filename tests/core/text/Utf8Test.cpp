/*
 * Checks the handling of UTF-8 that may be malformed: telling ASCII from the rest, validating,
 * repairing, walking scalars and appending them. Bad bytes do not stop the reading; they come out
 * as U+FFFD, while offsets and lengths go on describing the source bytes.
 */
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

struct RepairCase {
    std::string input;
    bool valid;
    std::string repaired;
};

TEST(Utf8, ASCIIEndsBelow0x80) {
    EXPECT_TRUE(Utf8::isASCII(""));
    EXPECT_TRUE(Utf8::isASCII("Plain text, tabs\t and \x7F"));
    EXPECT_FALSE(Utf8::isASCII("caf\u00E9"));
    EXPECT_FALSE(Utf8::isASCII(std::string_view("a\x80", 2)));
    // Forty bytes are two blocks of sixteen and eight over, so the bad byte at offset 40 lies in
    // the remainder.
    EXPECT_FALSE(Utf8::isASCII(std::string(40, 'a') + "\xFF"));
    // Within a whole block of sixteen bytes, and a text of whole blocks.
    EXPECT_FALSE(Utf8::isASCII(std::string(17, 'a') + "\u00E9" + std::string(13, 'a')));
    EXPECT_TRUE(Utf8::isASCII(std::string(32, '\x7F')));
}

TEST(Utf8, ChecksAndRepairsPerMaximalSubpart) {
    const std::string r = "\uFFFD";
    // A cut-off but so far correct sequence gives one U+FFFD, as with F0 9F 98. A byte that cannot
    // continue its lead starts anew: after ED only 80 to 9F may follow, so ED A0 80 gives three.
    const std::vector<RepairCase> cases = {
        {"", true, ""},
        {"plain", true, "plain"},
        {"caf\u00E9 \u20AC \U0001F600", true, "caf\u00E9 \u20AC \U0001F600"},
        {"\x80", false, r},                          // stray continuation byte
        {"a\xC3(", false, "a" + r + "("},            // lead byte without its continuation
        {"\xC0\x80", false, r + r},                  // overlong NUL
        {"\xED\xA0\x80", false, r + r + r},          // encoded surrogate
        {"\xF4\x90\x80\x80", false, r + r + r + r},  // past U+10FFFF
        {"\xF0\x9F\x98", false, r},                  // truncated four-byte sequence
        {"ok\xF0\x9F\x98"
         "ok",
         false, "ok" + r + "ok"},  // truncated in the middle
        {"\xFF\xFE", false, r + r},
    };
    for (const RepairCase& c : cases) {
        EXPECT_EQ(Utf8::isValid(c.input), c.valid) << c.input;
        EXPECT_EQ(Utf8::repaired(c.input), c.repaired) << c.input;
        // Repaired text must itself be valid, whatever the input was.
        EXPECT_TRUE(Utf8::isValid(Utf8::repaired(c.input)));
    }
}

TEST(Utf8, IteratesScalarsCoveringEveryByte) {
    const std::string text = "a\u00E9\xFF\U0001F600";
    std::vector<char32_t> values;
    std::size_t covered = 0;
    for (const Utf8::Scalar s : Utf8::scalars(text)) {
        // Each scalar starts where the last one ended. The bad byte \xFF counts one byte, although
        // the U+FFFD reported for it would take three when encoded, so advance by length and not
        // by the size of the value.
        EXPECT_EQ(s.offset, covered);
        covered += s.length;
        values.push_back(s.value);
    }
    EXPECT_EQ(covered, text.size());
    EXPECT_EQ(values, (std::vector<char32_t>{U'a', U'\u00E9', U'\uFFFD', U'\U0001F600'}));
}

TEST(Utf8, FirstAndLastScalar) {
    EXPECT_FALSE(Utf8::firstScalar("").has_value());
    EXPECT_FALSE(Utf8::lastScalar("").has_value());
    EXPECT_EQ(Utf8::firstScalar("\u0663\u0664"), U'\u0663');
    // The search has to step back over three continuation bytes to reach the lead byte at offset
    // 2.
    const auto last = Utf8::lastScalar("ab\U0001F1E9");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->value, U'\U0001F1E9');
    EXPECT_EQ(last->offset, 2u);
    EXPECT_EQ(last->length, 4u);
}

TEST(Utf8, AppendWritesReplacementForNonScalars) {
    std::string out;
    Utf8::append(out, U'\u00DF');
    Utf8::append(out, U'\U0010FFFF');
    // Cast from numbers because C++ does not accept a surrogate or a value past U+10FFFF as a
    // character literal.
    Utf8::append(out, static_cast<char32_t>(0xD800));
    Utf8::append(out, static_cast<char32_t>(0x110000));
    EXPECT_EQ(out, "\u00DF\U0010FFFF\uFFFD\uFFFD");
}

}  // namespace
}  // namespace nolt
