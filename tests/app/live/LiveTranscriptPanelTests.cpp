// What the live panel shows of each row: the track's name, the meeting-clock time, the spoken
// time, and whether a moment marker pins the passage.
#include <gtest/gtest.h>

#include "app/live/LiveTranscriptPanel.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;

TEST(LiveTranscriptPanel, APassageIsPinnedByAMarkerOfItsSourceWithinHalfASecond) {
    Meeting meeting;
    meeting.startedAt = Timestamp(1000);
    const Timestamp session(1010);
    const LiveTranscriptRow row{
        .id = "system-5.0", .source = Source::system, .isFinal = true, .start = 5, .end = 7, .text = "hello"};
    struct Case {
        std::optional<Source> source;
        double seconds;
        bool pinned;
    };
    for (const Case& c : {Case{Source::system, 15.4, true}, Case{Source::system, 15.5, false},
                          Case{Source::microphone, 15.0, false}, Case{std::nullopt, 15.0, false}}) {
        meeting.momentMarkers = {MomentMarker{.meetingSeconds = c.seconds, .source = c.source}};
        const std::vector<LivePanelRow> rows = LiveTranscriptPanel::rows({row}, meeting, std::nullopt, session);
        EXPECT_EQ(rows[0].pinned, c.pinned) << c.seconds;
        EXPECT_EQ(rows[0].pinName, c.pinned ? "Pinned moment from Them" : "Pin this moment from Them");
    }
    // A capture that started before the meeting's recorded start: the marker a pin makes is
    // clamped to the meeting's start as the row's time is, and still pins it.
    meeting.startedAt = Timestamp(1010.8);
    meeting.momentMarkers = {MomentMarker{.meetingSeconds = 4.2, .source = Source::system}};
    EXPECT_TRUE(LiveTranscriptPanel::rows({row}, meeting, std::nullopt, session)[0].pinned);
    meeting.startedAt = Timestamp(1000);

    const std::vector<LivePanelRow> rows = LiveTranscriptPanel::rows({row}, meeting, std::nullopt, session);
    EXPECT_EQ(rows[0].speaker, "Them");
    EXPECT_EQ(rows[0].time, "00:15");
    EXPECT_EQ(rows[0].accessibleLabel, "15 seconds: hello");
    EXPECT_EQ(LiveTranscriptPanel::spokenClock(61), "1 minute 1 second");
    EXPECT_EQ(LiveTranscriptPanel::spokenClock(125), "2 minutes 5 seconds");
    EXPECT_EQ(LiveTranscriptPanel::spokenClock(1), "1 second");
}

}  // namespace
}  // namespace nolt::test
