// Where the main window stood when it was last left, and the meeting it showed, kept in this
// device's defaults so the next start opens the window as it was: its frame (the normal one
// while it is maximised), whether it was maximised, and the open meeting. A frame that lies off
// every screen of this start (a monitor since unplugged) keeps its size but not its position.
//
// Pure functions over Defaults; the main thread, as Defaults is.
#pragma once

#include <optional>
#include <span>

#include "core/base/UUID.h"
#include "platform/defaults/Defaults.h"

namespace nolt::WindowPlacement {

struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Frame&) const = default;
};

struct Remembered {
    std::optional<Frame> frame;
    bool maximized = false;
    std::optional<UUID> meeting;
    bool operator==(const Remembered&) const = default;
};

// Of a window that shows at least this much of itself on a screen, the position is restored.
inline constexpr int visibleWidth = 100;
inline constexpr int visibleHeight = 40;

// What the last run left; a frame without a positive size is none.
Remembered load(const Defaults& defaults);
void saveFrame(const Frame& normal, bool maximized, Defaults& defaults);
// None forgets the meeting.
void saveMeeting(const std::optional<UUID>& meeting, Defaults& defaults);

// True when `frame` overlaps one of `screens` (their available areas) by at least
// visibleWidth × visibleHeight, or by the whole frame when it is smaller.
bool onScreen(const Frame& frame, std::span<const Frame> screens);

}  // namespace nolt::WindowPlacement
