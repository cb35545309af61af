// What the live transcript panel shows of each live row of the meeting being recorded: the
// track's name, the time on the meeting clock, whether the passage is still being recognized or
// already pinned, and what a screen reader says of it. Pure functions over the live rows, the
// meeting and the live session's start.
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

}  // namespace LiveTranscriptPanel

}  // namespace nolt
