/*
 * Places live rows, timed from the start of the live session, on the meeting clock and builds
 * their display and screen-reader texts. The offset between the two starts is worked out once per
 * list, and the shown time, the spoken time and the pin check share it, so they agree for a row.
 * Whether the list follows new text is decided separately: the caller passes in the previous
 * answer with one scroll move and keeps the result for the next.
 */
#include "app/live/LiveTranscriptPanel.h"

#include <algorithm>
#include <cmath>

#include "core/speakers/SpeakerRoster.h"
#include "core/text/AudioTimeText.h"

namespace nolt {

namespace LiveTranscriptPanel {

double meetingOffset(const std::optional<Timestamp>& meetingStart, const std::optional<Timestamp>& sessionStart) {
    if (!meetingStart || !sessionStart) return 0;
    return *sessionStart - *meetingStart;
}

// With an offset of -3, a row starting at 1 gives 0 and one starting at 5 gives 2.
double meetingSeconds(const LiveTranscriptRow& row, double offset) { return std::max(0.0, offset + row.start); }

std::string spokenClock(double seconds) {
    const std::optional<std::int64_t> whole = AudioTimeText::integer(seconds);
    if (!whole) return std::string(AudioTimeText::unavailable);
    auto counted = [](std::int64_t count, const char* unit) {
        return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
    };
    // Hours are not split off: 3700 seconds reads "61 minutes 40 seconds", and exactly 60 reads "1
    // minute 0 seconds".
    if (*whole >= 60) return counted(*whole / 60, "minute") + " " + counted(*whole % 60, "second");
    return counted(*whole, "second");
}

bool isPinned(const LiveTranscriptRow& row, const Meeting& meeting, double offset) {
    // A notice looks for a marker without a source, so a passage's marker at the same time does
    // not make it pinned.
    const std::optional<AudioArtifact::Source> source =
        row.kind == LiveTranscriptRow::Kind::passage ? row.source : std::nullopt;
    const double at = meetingSeconds(row, offset);
    return std::ranges::any_of(meeting.momentMarkers, [&](const MomentMarker& marker) {
        return marker.source == source && std::abs(marker.meetingSeconds - at) < 0.5;
    });
}

std::vector<LivePanelRow> rows(const std::vector<LiveTranscriptRow>& live, const Meeting& meeting,
                               const std::optional<std::string>& yourName,
                               const std::optional<Timestamp>& sessionStart) {
    const double offset = meetingOffset(meeting.startedAt, sessionStart);
    const bool mixed = meeting.captureMode == MeetingCaptureMode::otherDevice;
    std::vector<LivePanelRow> shown;
    shown.reserve(live.size());
    for (const LiveTranscriptRow& row : live) {
        LivePanelRow panel{.row = row};
        // A passage without a source falls to the other branch with the notices: text only, no
        // name, time or pin.
        if (row.kind == LiveTranscriptRow::Kind::passage && row.source) {
            const double time = meetingSeconds(row, offset);
            panel.speaker =
                SpeakerRoster::trackName(row.source->rawValue, meeting.speakers,
                                         yourName ? std::optional<std::string_view>(*yourName) : std::nullopt, mixed);
            panel.time = AudioTimeText::clock(time, true);
            panel.pinned = isPinned(row, meeting, offset);
            panel.pinName = (panel.pinned ? "Pinned moment from " : "Pin this moment from ") + panel.speaker;
            panel.accessibleLabel =
                spokenClock(time) + (row.isFinal ? "" : ", still being recognized") + ": " + row.text;
        } else {
            panel.accessibleLabel = row.text;
        }
        shown.push_back(std::move(panel));
    }
    return shown;
}

bool followsAfter(bool following, const Scroll& scroll) {
    constexpr double kScrolledUp = 2;
    constexpr double kBottomZone = 24;
    const auto atBottom = [&](double offset) {
        return offset + scroll.visibleHeight >= scroll.contentHeight - kBottomZone;
    };
    if (scroll.byPerson && scroll.to < scroll.from - kScrolledUp) following = false;
    // Only entering the zone counts, and this runs last, so it wins. With 400 points visible of
    // 1000, the zone starts at 576: moving from 500 to 580 follows again, while the person moving
    // from 600 to 590 stays unfollowed because the move began inside.
    if (!atBottom(scroll.from) && atBottom(scroll.to)) following = true;
    return following;
}

}  // namespace LiveTranscriptPanel

}  // namespace nolt
