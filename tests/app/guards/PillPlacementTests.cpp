// Where the recording pill first sits on a laptop's and a desktop's screen: inside the free area
// and clear of the minimise, maximise and close buttons a maximised window keeps in its top-right
// corner; and a kept place is pulled back inside the screen.
#include "app/guards/PillPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using PillPlacement::Area;
using PillPlacement::Point;

bool overlaps(Point at, int width, int height, const Area& area) {
    return at.x < area.x + area.width && area.x < at.x + width && at.y < area.y + area.height && area.y < at.y + height;
}

TEST(PillPlacement, TheFirstPlaceIsInsideTheScreenAndClearOfAMaximisedWindowsButtons) {
    struct Case {
        std::string name;
        Area visible;
        int width;
        int height;
    };
    // A full pill and one collapsed to its dot, on screens with and without a top panel.
    const Case cases[] = {
        {"laptop", {0, 0, 1280, 800}, 262, 36},
        {"laptop under a panel", {0, 32, 1280, 768}, 262, 36},
        {"small laptop", {0, 0, 1024, 700}, 262, 36},
        {"collapsed", {0, 0, 1024, 700}, 26, 24},
        {"second screen", {1920, 27, 1920, 1053}, 262, 36},
    };
    for (const Case& c : cases) {
        const Point at = PillPlacement::defaultOrigin(c.visible, c.width, c.height);
        EXPECT_GE(at.x, c.visible.x) << c.name;
        EXPECT_GE(at.y, c.visible.y) << c.name;
        EXPECT_LE(at.x + c.width, c.visible.x + c.visible.width) << c.name;
        EXPECT_LE(at.y + c.height, c.visible.y + c.visible.height) << c.name;
        // The title bar's buttons: three of about 48 pixels at the corner, in a bar up to 48 high.
        const Area buttons{c.visible.x + c.visible.width - 160, c.visible.y, 160, 48};
        EXPECT_FALSE(overlaps(at, c.width, c.height, buttons)) << c.name << " at " << at.x << ", " << at.y;
    }
}

TEST(PillPlacement, AKeptPlaceIsPulledBackInsideTheScreen) {
    const Area visible{0, 32, 1280, 768};
    struct Case {
        Point kept;
        Point expected;
    };
    const Case cases[] = {
        {{400, 300}, {400, 300}},
        {{-50, 10}, {0, 32}},
        {{1270, 790}, {1018, 764}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PillPlacement::clamped(c.kept, 262, 36, visible), c.expected) << c.kept.x << ", " << c.kept.y;
    }
    // Larger than the screen: at its top-left corner.
    EXPECT_EQ(PillPlacement::clamped({300, 300}, 2000, 900, visible), (Point{0, 32}));
}

}  // namespace
}  // namespace nolt
