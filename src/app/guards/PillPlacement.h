// Where the floating recording pill sits on a screen: its first place, and any place kept inside
// the screen's free area (the screen without its panels). Positions are in the screen's pixels.
//
// Pure functions of plain values; any thread.
#pragma once

namespace nolt::PillPlacement {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int margin = 12;

// The place a pill of this size takes when none was kept for the screen: centred at the top of
// the free area, over the middle of a maximised window's title bar, where nothing is pressed. The
// top-right corner holds that window's minimise, maximise and close buttons on Linux desktops.
Point defaultOrigin(const Area& visible, int width, int height);

// `origin` moved the least that keeps the pill inside `visible`; at its top-left corner when
// the pill is larger.
Point clamped(Point origin, int width, int height, const Area& visible);

}  // namespace nolt::PillPlacement
