/*
 * Checks percent-encoding byte by byte, and decoding that yields no value for a broken escape or
 * for bytes that are not UTF-8.
 */
#include "core/text/PercentEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

TEST(PercentEncoding, EncodesAllButTheUnreservedAndTheCallersCharacters) {
    EXPECT_EQ(PercentEncoding::encoded("Az09-._~"), "Az09-._~");
    EXPECT_EQ(PercentEncoding::encoded("a b/c+"), "a%20b%2Fc%2B");
    // The second argument lists further characters to leave as they are, here the slash of a path.
    EXPECT_EQ(PercentEncoding::encoded("a b/c", "/"), "a%20b/c");
    EXPECT_EQ(PercentEncoding::encoded("\xC3\xA9"), "%C3%A9");
}

TEST(PercentEncoding, DecodesEscapesAndRefusesBrokenOnesAndInvalidText) {
    struct Case {
        std::string text;
        std::optional<std::string> decoded;
    };
    // Decoding takes hex digits in either case, leaves "+" alone and runs once: "%2525" becomes
    // "%25", not "%".
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"a%20b", "a b"},
        {"a+b", "a+b"},
        {"%c3%A9", "\xC3\xA9"},
        {"%2525", "%25"},
        {"end%", std::nullopt},
        {"end%4", std::nullopt},
        {"%G1", std::nullopt},
        {"%1G", std::nullopt},
        {"%FF", std::nullopt},  // a lone byte that is no UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentEncoding::decoded(c.text), c.decoded) << c.text;
    }
}

}  // namespace
}  // namespace nolt
