/*
 * Exercises moment markers on in-memory meetings. Markers enter a meeting one at a time or by
 * import, and both ways drop a marker that repeats one already there. Those without a segment
 * identifier count as pending until resolving ties them to a passage and pins that passage. The
 * functions change the meeting in place, so the checks in a test depend on the calls before them.
 */
#include "core/transcript/MeetingMoments.h"

#include "TranscriptTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace MeetingMoments;
using test::kMeetingStart;
using test::passage;
using test::recording;

// A marker's track is optional, so std::nullopt can stand beside these two as a marker without a
// track.
const std::optional<AudioArtifact::Source> kMic = AudioArtifact::Source::microphone;
const std::optional<AudioArtifact::Source> kSystem = AudioArtifact::Source::system;
const Timestamp kNow(800'000'000);

TEST(MeetingMoments, AddsOneMarkerPerTrackAndHalfSecond) {
    Meeting meeting = test::meetingWith({});
    const auto first = addMomentMarker(meeting, kMeetingStart + 10, kMic, kNow);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->meetingSeconds, 10);
    EXPECT_EQ(first->createdAt, kNow);
    EXPECT_EQ(first->segmentID, std::nullopt);
    EXPECT_EQ(first->label, std::nullopt);
    // A mark 0.4 s later on the same track returns the stored marker, still with its first
    // creation time, so nothing is added. At 0.5 s, in the next check, it is a new marker.
    EXPECT_EQ(addMomentMarker(meeting, kMeetingStart + 10.4, kMic, kNow + 1), first);
    EXPECT_NE(addMomentMarker(meeting, kMeetingStart + 10.5, kMic, kNow)->id, first->id);
    EXPECT_NE(addMomentMarker(meeting, kMeetingStart + 10, kSystem, kNow)->id, first->id);
    EXPECT_NE(addMomentMarker(meeting, kMeetingStart + 10, std::nullopt, kNow)->id, first->id);
    // A time before the meeting started is clamped to 0 rather than refused.
    EXPECT_EQ(addMomentMarker(meeting, kMeetingStart - 5, kMic, kNow)->meetingSeconds, 0);
    // The five are 10, 10.5 and 0 on the microphone, 10 on the system track and 10 without a
    // track.
    EXPECT_EQ(meeting.momentMarkers.size(), 5u);

    // Marker times are offsets from the start, so without a start there is no offset to store and
    // the meeting stays unchanged.
    meeting.startedAt.reset();
    EXPECT_EQ(addMomentMarker(meeting, kMeetingStart, kMic, kNow), std::nullopt);
    EXPECT_EQ(meeting.momentMarkers.size(), 5u);
}

TEST(MeetingMoments, ImportsMarkersItDoesNotHaveYet) {
    Meeting meeting = test::meetingWith({});
    meeting.momentMarkers = {MomentMarker{.meetingSeconds = 30, .source = kMic}};
    const UUID passageID = UUID::random();
    const MomentMarker tied{
        .createdAt = kNow, .meetingSeconds = 5, .source = kMic, .segmentID = passageID, .label = "Chapter"};
    // Two of the four get in. The repeated marker is dropped, and 30.3 on the microphone is too
    // close to the existing 30, while the same time on the system track is a different moment. New
    // markers go to the end, not into time order: 30, 5, 30.3.
    addImportedMarkers(meeting, {tied, tied, MomentMarker{.meetingSeconds = 30.3, .source = kMic},
                                 MomentMarker{.meetingSeconds = 30.3, .source = kSystem}});
    ASSERT_EQ(meeting.momentMarkers.size(), 3u);
    EXPECT_EQ(meeting.momentMarkers[1], tied);  // kept as it is
    EXPECT_EQ(meeting.momentMarkers[2].source, kSystem);
    EXPECT_EQ(pendingMomentMarkers(meeting),
              (std::vector<MomentMarker>{meeting.momentMarkers[0], meeting.momentMarkers[2]}));
    removeMomentMarker(meeting, tied.id);
    // An unknown identifier removes nothing.
    removeMomentMarker(meeting, UUID::random());
    EXPECT_EQ(meeting.momentMarkers.size(), 2u);
}

TEST(MeetingMoments, TiesPendingMarkersToThePassagesThatHoldThem) {
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone);
    const AudioArtifact system = recording(AudioArtifact::Source::system);
    Meeting meeting = test::meetingWith({mic, system});
    meeting.transcriptSegments = {
        passage(mic, 10, 20, "first"),      // 10-20
        passage(mic, 14, 30, "overlap"),    // 14-30
        passage(mic, 40, 39, "backwards"),  // 40-40
        passage(mic, 62, 70, "after gap"),  // 62-70
        passage(system, 100, 101, "system"),
    };
    const auto id = [&](std::size_t i) { return meeting.transcriptSegments[i].id; };
    struct Case {
        double seconds;
        std::optional<AudioArtifact::Source> source;
        // Index into the meeting's passages, or std::nullopt when the marker must stay untied.
        std::optional<std::size_t> passage;
    };
    // In the gap after 40, the marker at 52 goes to the passage that starts 10 s later, at 62. The
    // one at 51.9 is 10.1 s away from it and stays untied.
    const std::vector<Case> cases = {
        {9.5, kMic, 0},  // half a second before the start is inside
        {13, kMic, 0},   // inside both: the nearer start
        {12, kMic, 0},   // equal distance: the earlier passage
        {29, kMic, 1},
        {40.5, kMic, 2},  // half a second after the end is inside
        {52, kMic, 3},    // 12 s after one, 10 s before the next
        {51.9, kMic, std::nullopt},
        {100.2, kMic, std::nullopt},  // a system passage never takes a microphone marker
        {100.2, std::nullopt, 4},
        {41, kSystem, std::nullopt},
    };
    // Another marker pins the first passage already; resolving counts it anyway.
    meeting.pinnedSegmentIDs = {id(0)};
    // Markers are stored directly because addMomentMarker would merge 52 and 51.9, which are 0.1 s
    // apart on one track. This also keeps marker i in step with case i.
    for (const Case& c : cases) {
        meeting.momentMarkers.push_back(MomentMarker{.meetingSeconds = c.seconds, .source = c.source});
    }
    // Ten markers less the three that expect no passage.
    EXPECT_EQ(resolveMomentMarkers(meeting), 7);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::optional<UUID> expected = cases[i].passage ? std::optional(id(*cases[i].passage)) : std::nullopt;
        EXPECT_EQ(meeting.momentMarkers[i].segmentID, expected) << cases[i].seconds;
    }
    // Three markers share the first passage, which was pinned beforehand, yet it is listed once.
    // New pins follow in marker order.
    EXPECT_EQ(meeting.pinnedSegmentIDs, (std::vector<UUID>{id(0), id(1), id(2), id(3), id(4)}));
    // A second run finds nothing new.
    const Meeting before = meeting;
    EXPECT_EQ(resolveMomentMarkers(meeting), 0);
    EXPECT_EQ(meeting.momentMarkers, before.momentMarkers);
    EXPECT_EQ(meeting.pinnedSegmentIDs, before.pinnedSegmentIDs);
}

}  // namespace
}  // namespace nolt
