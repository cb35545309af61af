// A size as every list, question and backup message shows it.
#include <gtest/gtest.h>

#include "core/text/ByteCountText.h"

namespace nolt {
namespace {

TEST(ByteCountText, writesFileSizesInDecimalUnits) {
    EXPECT_EQ(ByteCountText::file(0), "0 bytes");
    EXPECT_EQ(ByteCountText::file(1), "1 byte");
    EXPECT_EQ(ByteCountText::file(512), "512 bytes");
    EXPECT_EQ(ByteCountText::file(12'300), "12 KB");
    EXPECT_EQ(ByteCountText::file(999'600), "1 MB");
    EXPECT_EQ(ByteCountText::file(3'400'000), "3.4 MB");
    EXPECT_EQ(ByteCountText::file(5'000'000), "5 MB");
    EXPECT_EQ(ByteCountText::file(1'250'000'000), "1.25 GB");
    EXPECT_EQ(ByteCountText::file(-1'500), "-2 KB");
}

}  // namespace
}  // namespace nolt
