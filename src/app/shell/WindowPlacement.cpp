/*
 * Keeps each part of the window's state under its own key and checks the numbers on reading, so
 * one bad coordinate loses the frame but not the maximised flag or the meeting. The two save
 * functions write separate keys, so either can run without the other. onScreen reads nothing
 * stored and judges only the frame and screens it is given.
 */
#include "app/shell/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace nolt::WindowPlacement {

namespace {

constexpr std::string_view xKey = "mainWindow.x";
constexpr std::string_view yKey = "mainWindow.y";
constexpr std::string_view widthKey = "mainWindow.width";
constexpr std::string_view heightKey = "mainWindow.height";
constexpr std::string_view maximizedKey = "mainWindow.maximized";
constexpr std::string_view meetingKey = "mainWindow.meeting";

// Values beyond any screen are not a frame this device left.
constexpr std::int64_t limit = 1 << 20;

// The range is checked before the cast, so narrowing to int cannot change the value. Negative
// positions pass; 1048576 is accepted, 1048577 gives none.
std::optional<int> coordinate(const Defaults& defaults, std::string_view key) {
    const std::optional<std::int64_t> value = defaults.get<std::int64_t>(key);
    if (!value || *value < -limit || *value > limit) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

Remembered load(const Defaults& defaults) {
    Remembered remembered;
    const std::optional<int> x = coordinate(defaults, xKey);
    const std::optional<int> y = coordinate(defaults, yKey);
    const std::optional<int> width = coordinate(defaults, widthKey);
    const std::optional<int> height = coordinate(defaults, heightKey);
    if (x && y && width && height && *width > 0 && *height > 0) {
        remembered.frame = Frame{.x = *x, .y = *y, .width = *width, .height = *height};
    }
    remembered.maximized = defaults.get<bool>(maximizedKey).value_or(false);
    if (const std::optional<std::string> meeting = defaults.get<std::string>(meetingKey)) {
        remembered.meeting = UUID::parse(*meeting);
    }
    return remembered;
}

void saveFrame(const Frame& normal, bool maximized, Defaults& defaults) {
    // Widened to the 64-bit type that coordinate() asks for when reading.
    defaults.set(xKey, std::int64_t{normal.x});
    defaults.set(yKey, std::int64_t{normal.y});
    defaults.set(widthKey, std::int64_t{normal.width});
    defaults.set(heightKey, std::int64_t{normal.height});
    defaults.set(maximizedKey, maximized);
}

void saveMeeting(const std::optional<UUID>& meeting, Defaults& defaults) {
    if (meeting) {
        defaults.set(meetingKey, meeting->text());
    } else {
        defaults.remove(meetingKey);
    }
}

bool onScreen(const Frame& frame, std::span<const Frame> screens) {
    const std::int64_t needWidth = std::min(visibleWidth, frame.width);
    const std::int64_t needHeight = std::min(visibleHeight, frame.height);
    return std::ranges::any_of(screens, [&](const Frame& screen) {
        const std::int64_t left = std::max<std::int64_t>(frame.x, screen.x);
        // Added in 64 bits, since x plus width could overflow an int.
        const std::int64_t right =
            std::min<std::int64_t>(std::int64_t{frame.x} + frame.width, std::int64_t{screen.x} + screen.width);
        const std::int64_t top = std::max<std::int64_t>(frame.y, screen.y);
        const std::int64_t bottom =
            std::min<std::int64_t>(std::int64_t{frame.y} + frame.height, std::int64_t{screen.y} + screen.height);
        // Screens are judged singly, so overlaps are not summed. On a screen spanning 0 to 1920,
        // an 800-wide frame at x 1820 shows 100 and passes; at 1900 it shows 20 and fails. The
        // positive checks reject an empty frame, which would otherwise need no overlap.
        return right - left >= needWidth && bottom - top >= needHeight && needWidth > 0 && needHeight > 0;
    });
}

}  // namespace nolt::WindowPlacement
