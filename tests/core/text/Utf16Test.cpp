#include "core/text/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using namespace std::string_literals;

TEST(Utf16, ReadsEitherByteOrderAndDropsTheMark) {
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"\xFF\xFE"s
         "h\0i\0"s,
         "hi"},  // little-endian mark
        {"\xFE\xFF"s
         "\0h\0i"s,
         "hi"},                     // big-endian mark
        {"\0h\0\xE9"s, "h\u00E9"},  // no mark: big-endian
        {"\xFF\xFE"s
         "\x3D\xD8\x00\xDE"s,
         "\U0001F600"},  // a surrogate pair
        {""s, ""s},
        {"\0h\0"s, std::nullopt},  // odd length
        {"\xFE\xFF"s
         "\xD8\x3D\0a"s,
         std::nullopt},  // high surrogate without a low one
        {"\xFE\xFF"s
         "\xDE\x00"s,
         std::nullopt},  // a lone low surrogate
        {"\xFE\xFF"s
         "\xD8\x3D"s,
         std::nullopt},  // cut after a high surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16::decoded(c.bytes), c.text) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace nolt
