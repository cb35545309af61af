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

TEST(LiveTranscriptPanel, FollowingTheNewestTextStopsOnAScrollUpAndResumesInTheBottomZone) {
    // A list of 1,000 points of content in a view 200 points high: its end is at offset 800, and
    // its bottom zone starts 24 points above it, at 776.
    struct Case {
        const char* what;
        bool following;
        double from;
        double to;
        bool byPerson;
        bool follows;
    };
    for (const Case& c : {
             Case{"up by 2 points keeps following", true, 800, 798, true, true},
             Case{"up by 3 points stops it", true, 800, 797, true, false},
             Case{"up by 3 points, not moved by the person, keeps it", true, 800, 797, false, true},
             Case{"down into the bottom zone follows again", false, 700, 776, true, true},
             Case{"down, short of the bottom zone, does not", false, 700, 775, true, false},
             Case{"a move within the bottom zone changes nothing", false, 780, 790, true, false},
             Case{"down to the end follows again", false, 500, 800, true, true},
         }) {
        const LiveTranscriptPanel::Scroll scroll{
            .from = c.from, .to = c.to, .visibleHeight = 200, .contentHeight = 1000, .byPerson = c.byPerson};
        EXPECT_EQ(LiveTranscriptPanel::followsAfter(c.following, scroll), c.follows) << c.what;
    }
}

}  // namespace
}  // namespace nolt::test
