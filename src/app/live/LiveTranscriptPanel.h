// What the live transcript panel shows of each live row of the meeting being recorded: the
// track's name, the time on the meeting clock, whether the passage is still being recognized or
// already pinned, and what a screen reader says of it, and when the list follows the newest
// text. Pure functions over the live rows, the meeting, the live session's start and the list's
// scroll position.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/live/LiveTranscriptRow.h"
#include "core/base/Timestamp.h"
#include "core/model/Meeting.h"

namespace nolt {

struct LivePanelRow {
    LiveTranscriptRow row;
    // For a passage: the track's name, the meeting-clock time ("07:05"), pinned.
    std::string speaker;
    std::string time;
    bool pinned = false;
    std::string pinName;
    std::string accessibleLabel;

    bool operator==(const LivePanelRow&) const = default;
};

namespace LiveTranscriptPanel {

// Seconds from the meeting's start to the live session's (below 0 when the capture started
// first); 0 when either is unknown.
double meetingOffset(const std::optional<Timestamp>& meetingStart, const std::optional<Timestamp>& sessionStart);
// A live row's time on the meeting clock, never before its start: where a pin puts its marker.
double meetingSeconds(const LiveTranscriptRow& row, double offset);
// "45 seconds", "1 minute 1 second", "Time unavailable".
std::string spokenClock(double seconds);
// A marker of the row's source (none for a notice) within 0.5 s of the row's meeting time.
bool isPinned(const LiveTranscriptRow& row, const Meeting& meeting, double offset);
std::vector<LivePanelRow> rows(const std::vector<LiveTranscriptRow>& live, const Meeting& meeting,
                               const std::optional<std::string>& yourName,
                               const std::optional<Timestamp>& sessionStart);

// One move of the list's content offset, in points from the top of its content.
struct Scroll {
    double from = 0;
    double to = 0;
    double visibleHeight = 0;
    double contentHeight = 0;
    // Moved by the person (a drag, a flick, the wheel), not by the list following new text.
    bool byPerson = false;
};
// Whether the list follows the newest text after `scroll`: the person scrolling up by more than
// 2 points stops following; coming into the bottom zone (the visible end within 24 points of
// the content's end) follows again; any other move leaves `following` as it was.
bool followsAfter(bool following, const Scroll& scroll);

}  // namespace LiveTranscriptPanel

}  // namespace nolt
