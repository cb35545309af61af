/*
 * Computes positions in whole pixels, passing the default place through the same clamp as any
 * other.
 */
#include "app/guards/PillPlacement.h"

#include <algorithm>

namespace nolt::PillPlacement {

Point defaultOrigin(const Area& visible, int width, int height) {
    return clamped({visible.x + (visible.width - width) / 2, visible.y + margin}, width, height, visible);
}

Point clamped(Point origin, int width, int height, const Area& visible) {
    // For an area at x 0 of width 100, a pill 120 wide would give -20; max holds it at 0, the left
    // edge.
    const int right = std::max(visible.x, visible.x + visible.width - width);
    const int bottom = std::max(visible.y, visible.y + visible.height - height);
    return {std::min(std::max(origin.x, visible.x), right), std::min(std::max(origin.y, visible.y), bottom)};
}

}  // namespace nolt::PillPlacement
