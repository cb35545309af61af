// The main window's remembered place: a frame, the maximised state and the open meeting come
// back as saved; values no run could have left are none; a frame is placed only where a
// screen's available area shows enough of it.
#include "app/shell/WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/capture/MemoryDefaults.h"

using namespace nolt;
using test::MemoryDefaults;
using WindowPlacement::Frame;

TEST(WindowPlacement, WhatWasSavedComesBackAndNothingSavedIsNone) {
    MemoryDefaults defaults;
    EXPECT_EQ(WindowPlacement::load(defaults), WindowPlacement::Remembered{});

    const UUID meeting = UUID::derived("launch");
    WindowPlacement::saveFrame({.x = -40, .y = 1100, .width = 1300, .height = 820}, true, defaults);
    WindowPlacement::saveMeeting(meeting, defaults);
    EXPECT_EQ(
        WindowPlacement::load(defaults),
        (WindowPlacement::Remembered{
            .frame = Frame{.x = -40, .y = 1100, .width = 1300, .height = 820}, .maximized = true, .meeting = meeting}));

    WindowPlacement::saveMeeting(std::nullopt, defaults);
    EXPECT_FALSE(WindowPlacement::load(defaults).meeting);
}

TEST(WindowPlacement, ValuesNoWindowLeftAreNone) {
    struct Case {
        const char* key;
        Defaults::Value value;
    };
    const std::vector<Case> cases = {
        {"mainWindow.width", std::int64_t{0}},
        {"mainWindow.height", std::int64_t{-5}},
        {"mainWindow.x", std::int64_t{1} << 40},
        {"mainWindow.y", std::string("top")},
    };
    for (const Case& c : cases) {
        MemoryDefaults defaults;
        WindowPlacement::saveFrame({.x = 10, .y = 20, .width = 1200, .height = 800}, false, defaults);
        defaults.set(c.key, c.value);
        EXPECT_FALSE(WindowPlacement::load(defaults).frame) << c.key;
    }
    MemoryDefaults defaults;
    defaults.set("mainWindow.meeting", std::string("not an identifier"));
    EXPECT_FALSE(WindowPlacement::load(defaults).meeting);
}

TEST(WindowPlacement, AFrameIsPlacedOnlyWhereAScreenShowsEnoughOfIt) {
    // Two screens side by side, the second shorter; panels take the top 30 pixels of the first.
    const std::vector<Frame> screens = {{.x = 0, .y = 30, .width = 1920, .height = 1050},
                                        {.x = 1920, .y = 0, .width = 1280, .height = 720}};
    struct Case {
        Frame frame;
        bool placed;
    };
    const std::vector<Case> cases = {
        {{.x = 100, .y = 100, .width = 1180, .height = 760}, true},
        {{.x = 2000, .y = 100, .width = 1180, .height = 760}, true},   // on the second screen
        {{.x = 3100, .y = 100, .width = 1180, .height = 760}, true},   // 100 pixels of it show
        {{.x = 3101, .y = 100, .width = 1180, .height = 760}, false},  // 99 do not
        {{.x = 2000, .y = 681, .width = 1180, .height = 760}, false},  // below the short screen
        {{.x = 4000, .y = 100, .width = 1180, .height = 760}, false},  // a screen since unplugged
        {{.x = -1180, .y = 100, .width = 1180, .height = 760}, false},
        {{.x = 100, .y = -760, .width = 1180, .height = 790}, false},  // only the panels' strip
        {{.x = 10, .y = 40, .width = 50, .height = 20}, true},         // smaller than the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::onScreen(c.frame, screens), c.placed) << c.frame.x << "," << c.frame.y;
    }
    EXPECT_FALSE(WindowPlacement::onScreen({.x = 0, .y = 0, .width = 800, .height = 600}, {}));
}
