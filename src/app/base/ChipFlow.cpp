/*
 * Breaks chips into lines, then derives the overall size and the corners from those lines. size()
 * and place() each run arrange() afresh and share no state, so a caller has to give both the same
 * chips, width and spacing for the results to match.
 */
#include "app/base/ChipFlow.h"

#include <algorithm>

namespace nolt::ChipFlow {

std::vector<Line> arrange(std::span<const Size> chips, double width, double spacing) {
    std::vector<Line> lines;
    Line current;
    // With width 100, spacing 10 and chips 40, 50 and 30 wide, 40 + 10 + 50 = 100 stays and 100 +
    // 10 + 30 = 140 breaks.
    for (std::size_t index = 0; index < chips.size(); ++index) {
        const Size& chip = chips[index];
        // A chip ending exactly at the edge stays on the line; a line's first chip never moves.
        if (!current.items.empty() && width < current.width + spacing + chip.width) {
            lines.push_back(std::move(current));
            current = Line{.items = {index}, .width = chip.width, .height = chip.height};
            continue;
        }
        current.width = current.items.empty() ? chip.width : current.width + spacing + chip.width;
        current.height = std::max(current.height, chip.height);
        current.items.push_back(index);
    }
    if (!current.items.empty()) lines.push_back(std::move(current));
    return lines;
}

// Spacing comes before width here, the reverse of arrange() and place(); both are doubles, so a
// swapped call still compiles.
Size size(std::span<const Size> chips, double spacing, double width) {
    const std::vector<Line> lines = arrange(chips, width, spacing);
    Size needed;
    for (const Line& line : lines) {
        needed.width = std::max(needed.width, line.width);
        needed.height += line.height;
    }
    // Without the check, the unsigned size() - 1 would wrap around for an empty list.
    if (!lines.empty()) needed.height += spacing * static_cast<double>(lines.size() - 1);
    return needed;
}

std::vector<Point> place(std::span<const Size> chips, double width, double spacing) {
    std::vector<Point> corners(chips.size());
    double y = 0;
    for (const Line& line : arrange(chips, width, spacing)) {
        double x = 0;
        for (std::size_t index : line.items) {
            corners[index] = {x, y};
            x += chips[index].width + spacing;
        }
        y += line.height + spacing;
    }
    return corners;
}

}  // namespace nolt::ChipFlow
