// Chips set in lines: the breaks, the exact fit, no width, a chip wider than the width, and
// chips of several heights.
#include "app/base/ChipFlow.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using ChipFlow::Point;
using ChipFlow::Size;

const std::vector<Size> three = {{40, 20}, {50, 20}, {30, 20}};

TEST(ChipFlow, ChipsBreakWhenTheNextWouldNotFit) {
    EXPECT_EQ(ChipFlow::size(three, 5, 100), (Size{95, 45}));
    EXPECT_EQ(ChipFlow::place(three, 100, 5), (std::vector<Point>{{0, 0}, {45, 0}, {0, 25}}));
    // Exactly at the edge stays on the line.
    EXPECT_EQ(ChipFlow::size(three, 5, 95), (Size{95, 45}));
    EXPECT_EQ(ChipFlow::size(three, 5, 94.9), (Size{85, 45}));
    EXPECT_EQ(ChipFlow::size(three, 5), (Size{130, 20}));
}

TEST(ChipFlow, NoChipsTakeNoRoomAndAWideChipOverflowsItsOwnLine) {
    EXPECT_EQ(ChipFlow::size({}, 5, 100), (Size{0, 0}));
    EXPECT_TRUE(ChipFlow::place({}, 100, 5).empty());
    const std::vector<Size> wide = {{150, 22}};
    EXPECT_EQ(ChipFlow::size(wide, 5, 100), (Size{150, 22}));
    const std::vector<Size> mixed = {{150, 22}, {10, 10}};
    EXPECT_EQ(ChipFlow::place(mixed, 100, 5), (std::vector<Point>{{0, 0}, {0, 27}}));
}

TEST(ChipFlow, ALineIsAsTallAsItsTallestChip) {
    const std::vector<Size> chips = {{30, 10}, {30, 24}, {80, 12}};
    EXPECT_EQ(ChipFlow::place(chips, 70, 4), (std::vector<Point>{{0, 0}, {34, 0}, {0, 28}}));
    EXPECT_EQ(ChipFlow::size(chips, 4, 70), (Size{80, 40}));
}

}  // namespace
}  // namespace nolt
