// Chips set left to right in their order, breaking to a new line when the next would not fit
// the width, like words in a paragraph: each at its own size, lines top-aligned to the left,
// `spacing` between neighbours and between lines. A chip wider than the width has a line of its
// own and overflows it. The size is the widest line by the lines' heights with their gaps.
//
// Pure: any thread.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace nolt::ChipFlow {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Line {
    std::vector<std::size_t> items;
    double width = 0;
    double height = 0;
};

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

std::vector<Line> arrange(std::span<const Size> chips, double width, double spacing);
// The size the chips need in `width` (infinite: all on one line).
Size size(std::span<const Size> chips, double spacing, double width = std::numeric_limits<double>::infinity());
// The top-left corner of each chip, in order, in a rectangle of `width` whose corner is 0, 0.
std::vector<Point> place(std::span<const Size> chips, double width, double spacing);

}  // namespace nolt::ChipFlow
