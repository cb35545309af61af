// Placing live buffers on the session clock: clock restarts, gaps, format changes, late and
// missing sources, pauses, write outcomes with their folding, and the books closed at stop.
#include <gtest/gtest.h>

#include "CaptureTestSupport.h"
#include "core/capture/CaptureTimelineBuilder.h"

namespace nolt {
namespace {

using EventKind = CaptureTimeline::Event::Kind;
using Placement = CaptureTimelineBuilder::Placement;
using test::kMic;
using test::kSystem;

// A builder whose microphone placed one 0.25 s buffer (pts 1000) ending at 0.25.
CaptureTimelineBuilder started() {
    // The first buffer ties presentation time 1000 to session second 0 (arrival 0.25 less 0.25 of
    // length), so later microphone buffers land at their presentation time minus 1000.
    CaptureTimelineBuilder builder;
    builder.place(kMic, 1000.0, 0.25, 48000, 1, 0.25);
    return builder;
}

std::vector<EventKind> kinds(const CaptureTimelineBuilder& builder) {
    std::vector<EventKind> found;
    for (const auto& event : builder.timeline().events) found.push_back(event.kind);
    return found;
}

TEST(CaptureTimelineBuilder, TheFirstBufferEndsWhenItArrivesAndTheNextFollowsItsPresentationTime) {
    CaptureTimelineBuilder builder;
    EXPECT_EQ(builder.place(kMic, 1000.0, 0.25, 48000, 1, 0.25), (Placement{0, 0.25, false}));
    // 1000.25 lies 0.25 s after the anchor, so the buffer starts at 0.25; its arrival at 0.6 would
    // have put it at 0.35 and is not used.
    EXPECT_EQ(builder.place(kMic, 1000.25, 0.25, 48000, 1, 0.6), (Placement{0.25, 0.5, false}));
    // Without a presentation time a buffer follows straight on.
    EXPECT_EQ(builder.place(kMic, std::nullopt, 0.25, 48000, 1, 9), (Placement{0.5, 0.75, false}));
    EXPECT_TRUE(builder.timeline().events.empty());
}

TEST(CaptureTimelineBuilder, GapsAndClockRestartsAroundTheSourcesEnd) {
    struct Case {
        const char* name;
        double candidate;  // where the presentation time places the buffer
        double elapsed;
        Placement placement;
        std::vector<EventKind> events;
    };
    // The source's end is 0.25 in each case, so the candidate minus 0.25 decides: 0.75 is exactly
    // 0.5 late and passes, 0.85 is 0.6 late and is a gap. A restart takes arrival minus length,
    // 1.0 - 0.1 = 0.9, but in the last case 0.3 - 0.1 = 0.2 lies before the end and is raised to
    // 0.25.
    const std::vector<Case> cases = {
        {"0.5 s late is no gap", 0.75, 1.0, {0.75, 0.85, false}, {}},
        {"later than 0.5 s is a gap", 0.85, 1.0, {0.85, 0.95, false}, {EventKind::gap}},
        {"0.01 s early overlaps without an event", 0.24, 1.0, {0.24, 0.34, false}, {}},
        {"exactly 0.02 s early is no restart", 0.23, 1.0, {0.23, 0.33, false}, {}},
        {"earlier is a restart placed by its arrival", 0.22, 1.0, {0.9, 1.0, true}, {EventKind::clockRestart}},
        {"a restart never goes before the end", 0.0, 0.3, {0.25, 0.35, true}, {EventKind::clockRestart}},
    };
    for (const Case& c : cases) {
        CaptureTimelineBuilder builder = started();
        const Placement placed = builder.place(kMic, 1000.0 + c.candidate, 0.1, 48000, 1, c.elapsed);
        EXPECT_NEAR(placed.start, c.placement.start, 1e-9) << c.name;
        EXPECT_NEAR(placed.end, c.placement.end, 1e-9) << c.name;
        EXPECT_EQ(placed.startsNewSegment, c.placement.startsNewSegment) << c.name;
        EXPECT_EQ(kinds(builder), c.events) << c.name;
    }
    CaptureTimelineBuilder builder = started();
    builder.place(kMic, 1000.85, 0.1, 48000, 1, 1.0);
    EXPECT_NEAR(builder.timeline().events[0].startSeconds, 0.25, 1e-9);
    EXPECT_NEAR(builder.timeline().events[0].endSeconds, 0.85, 1e-9);

    // A restart re-anchors the source's clock, and the source's end never moves back.
    CaptureTimelineBuilder restarted = started();
    restarted.place(kMic, 5.0, 0.1, 48000, 1, 1.0);
    EXPECT_EQ(restarted.clockRestarts(), 1);
    // Presentation time 5.0 is now tied to 0.9, so 5.1 lands at 1.0. With the old anchor it would
    // fall far before the end and count as a second restart.
    EXPECT_NEAR(restarted.place(kMic, 5.1, 0.1, 48000, 1, 1.1).start, 1.0, 1e-9);
    CaptureTimelineBuilder overlapping = started();
    // This buffer covers 0.24 to 0.245, inside what is already placed. The next one has no
    // presentation time and so shows the kept end: it starts at 0.25, not 0.245.
    overlapping.place(kMic, 1000.24, 0.005, 48000, 1, 1.0);
    EXPECT_NEAR(overlapping.place(kMic, std::nullopt, 0.1, 48000, 1, 1.1).start, 0.25, 1e-9);
}

TEST(CaptureTimelineBuilder, FormatChangesBeginNewSegments) {
    CaptureTimelineBuilder builder;
    builder.place(kMic, 0.0, 0.1, 48000, 2, 0.1);
    // Rate and channel count change together here and still make one event.
    const Placement placed = builder.place(kMic, 0.1, 0.1, 44100, 1, 0.2);
    EXPECT_TRUE(placed.startsNewSegment);
    ASSERT_EQ(builder.timeline().events.size(), 1u);
    EXPECT_EQ(builder.timeline().events[0].kind, EventKind::formatChange);
    EXPECT_EQ(builder.timeline().events[0].detail, "48 kHz stereo → 44.1 kHz mono");
    EXPECT_TRUE(builder.place(kMic, 0.2, 0.1, 44100, 2, 0.3).startsNewSegment);
    EXPECT_EQ(builder.timeline().events.back().detail, "44.1 kHz mono → 44.1 kHz stereo");

    // Within one call the restart comes before the format change.
    builder.place(kMic, 0.0, 0.1, 16000, 2, 5);
    EXPECT_EQ(kinds(builder).back(), EventKind::formatChange);
    EXPECT_EQ(kinds(builder)[kinds(builder).size() - 2], EventKind::clockRestart);
}

TEST(CaptureTimelineBuilder, DescribesFormats) {
    EXPECT_EQ(CaptureTimelineBuilder::describe(16000, 1), "16 kHz mono");
    EXPECT_EQ(CaptureTimelineBuilder::describe(44100, 2), "44.1 kHz stereo");
    EXPECT_EQ(CaptureTimelineBuilder::describe(48000, 6), "48 kHz 6 ch");
    // Kilohertz carry at most one decimal, so 22.05 is shown rounded.
    EXPECT_EQ(CaptureTimelineBuilder::describe(22050, 1), "22.1 kHz mono");
}

TEST(CaptureTimelineBuilder, ALateFirstBufferIsMissingUnlessThePauseExplainsIt) {
    CaptureTimelineBuilder late;
    late.place(kSystem, 50.0, 0.02, 48000, 2, 7.0);
    ASSERT_EQ(late.timeline().events.size(), 1u);
    EXPECT_EQ(late.timeline().events[0].kind, EventKind::missing);
    EXPECT_EQ(late.timeline().events[0].source, kSystem);
    // The first buffer starts at 7.0 - 0.02 = 6.98, and the missing stretch runs up to there.
    EXPECT_NEAR(late.timeline().events[0].endSeconds, 6.98, 1e-9);

    // The same arrival with 3 s paused leaves 3.98 s without audio, which is tolerated.
    CaptureTimelineBuilder paused;
    paused.pause(1);
    paused.resume(4);
    paused.place(kSystem, 50.0, 0.02, 48000, 2, 7.0);
    EXPECT_EQ(kinds(paused), (std::vector<EventKind>{EventKind::paused, EventKind::resumed}));
}

TEST(CaptureTimelineBuilder, AfterAResumeTheNextBufferStartsASegmentAndIsNoGap) {
    CaptureTimelineBuilder builder = started();
    // The repeated pause and the repeated resume leave no event, so the pause counts from 1 to 30.
    builder.pause(1);
    builder.pause(2);
    builder.resume(30);
    builder.resume(31);
    EXPECT_EQ(kinds(builder), (std::vector<EventKind>{EventKind::paused, EventKind::resumed}));
    // By its presentation time the buffer lands at 30, well past the end at 0.25, yet no gap is
    // noted. The new segment is asked for once: the next buffer no longer starts one.
    EXPECT_TRUE(builder.place(kMic, 1030.0, 0.1, 48000, 1, 30.1).startsNewSegment);
    EXPECT_FALSE(builder.place(kMic, 1030.1, 0.1, 48000, 1, 30.2).startsNewSegment);
    // A source that had not started is not affected.
    EXPECT_FALSE(builder.place(kSystem, 0.0, 0.1, 48000, 1, 30.2).startsNewSegment);
    // Late by 30 s, but all but 1.1 s of that paused: not missing.
    EXPECT_EQ(kinds(builder), (std::vector<EventKind>{EventKind::paused, EventKind::resumed}));
}

TEST(CaptureTimelineBuilder, WritesExtendOrBeginSegmentsByTheWritersNumberAndPath) {
    CaptureTimelineBuilder builder;
    // Each write is booked after its placement: place() gives the times, and recordAppend() takes
    // them with the writer's segment number and path.
    const Placement first = builder.place(kMic, 0.0, 0.5, 48000, 1, 0.5);
    builder.recordAppend(kMic, first, 0, "mic-000.m4a", true, std::nullopt);
    builder.recordAppend(kMic, builder.place(kMic, 0.5, 0.5, 48000, 1, 1.0), 0, "mic-000.m4a", true, std::nullopt);
    // Another number begins a segment even though the placement did not ask for one.
    builder.recordAppend(kMic, builder.place(kMic, 1.0, 0.5, 48000, 1, 1.5), 1, "mic-001.m4a", true, std::nullopt);
    // A source that placed nothing is ignored.
    builder.recordAppend(kSystem, first, 0, "system-000.m4a", true, std::nullopt);
    const auto& segments = builder.timeline().segments;
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].endSeconds, 1.0);
    EXPECT_EQ(segments[0].receivedSeconds, 1.0);
    EXPECT_EQ(segments[0].sampleRate, 48000);
    EXPECT_EQ(segments[1].index, 1);
    EXPECT_EQ(segments[1].startSeconds, 1.0);
    // Whether a segment was saved stays open until finish().
    EXPECT_EQ(segments[1].saved, std::nullopt);
}

TEST(CaptureTimelineBuilder, FailedWritesFoldWithinASecondAndReportTheFirstFailureOnce) {
    CaptureTimelineBuilder builder;
    const auto fail = [&](const AudioArtifact::Source& source, double at) {
        // Arriving one length after its start puts a source's first buffer at the given second,
        // and the presentation times keep the later ones there.
        const Placement placed = builder.place(source, at, 0.1, 48000, 1, at + 0.1);
        builder.recordAppend(source, placed, 0, "x.m4a", false, "disk full");
    };
    fail(kMic, 0.0);
    fail(kSystem, 0.2);  // another source between does not break the folding
    fail(kMic, 0.5);
    fail(kMic, 3.5);
    std::vector<CaptureTimeline::Event> mic = builder.timeline().eventsFor(kMic);
    std::erase_if(mic, [](const auto& event) { return event.kind == EventKind::gap; });  // before the buffer at 3.5
    // The first failure gives the reason and also opens the dropped stretch 0 to 0.1. The failure
    // at 0.5 starts 0.4 s after that and folds in, making two buffers up to 0.6; the one at 3.5 is
    // 2.9 s later and opens a stretch of its own, without noting the reason again.
    ASSERT_EQ(mic.size(), 3u);
    EXPECT_EQ(mic[0].kind, EventKind::writeFailure);
    EXPECT_EQ(mic[0].detail, "disk full");
    EXPECT_EQ(mic[1].kind, EventKind::droppedBuffers);
    EXPECT_EQ(mic[1].count, 2);
    EXPECT_NEAR(mic[1].endSeconds, 0.6, 1e-9);
    EXPECT_EQ(mic[2].kind, EventKind::droppedBuffers);
    EXPECT_EQ(mic[2].count, 1);
}

TEST(CaptureTimelineBuilder, StreamErrorsAreNeverFolded) {
    CaptureTimelineBuilder builder;
    builder.recordStreamError("one", 1);
    builder.recordStreamError("one", 1);
    EXPECT_EQ(kinds(builder), (std::vector<EventKind>{EventKind::streamError, EventKind::streamError}));
    EXPECT_EQ(builder.timeline().events[0].source, std::nullopt);
}

TEST(CaptureTimelineBuilder, FinishMarksSavedSegmentsAndAddsStoppedEarlyAndMissing) {
    struct Case {
        const char* name;
        double micEnd;
        bool pausedBeforeStop;
        bool stoppedEarly;
    };
    // Of a 60 s session, 10 s without audio at the end is stopping early and 4 s is not. In the
    // third case the pause from 52 to 60 takes up 8 of the 10 seconds, leaving 2.
    for (const Case c : {Case{"ended 10 s early", 50, false, true}, Case{"ended 4 s early", 56, false, false},
                         Case{"paused until the stop", 50, true, false}}) {
        CaptureTimelineBuilder builder;
        const Placement placed = builder.place(kMic, 0.0, c.micEnd, 48000, 1, c.micEnd);
        builder.recordAppend(kMic, placed, 0, "mic-000.m4a", true, std::nullopt);
        if (c.pausedBeforeStop) builder.pause(52);
        const CaptureTimeline timeline = builder.finish(60, {"mic-000.m4a"}, {{"mic-000.m4a", 30.0}});
        EXPECT_EQ(timeline.sessionSeconds, 60) << c.name;
        EXPECT_EQ(timeline.segments[0].saved, true);
        EXPECT_EQ(timeline.segments[0].endSeconds, 30) << "shortened to the salvaged seconds";
        // Salvaging leaves only 30 s in every case, yet an end at 56 brings no event: an early
        // stop is judged by where the live buffers ended, not by the shortened segment.
        EXPECT_EQ(timeline.eventsFor(kMic).size(), c.stoppedEarly ? 1u : 0u) << c.name;
        const auto system = timeline.eventsFor(kSystem);
        ASSERT_EQ(system.size(), 1u);
        EXPECT_EQ(system[0].kind, EventKind::missing);
        EXPECT_EQ(system[0].endSeconds, 60);
    }
    CaptureTimelineBuilder unsaved;
    unsaved.recordAppend(kMic, unsaved.place(kMic, 0.0, 1, 48000, 1, 1), 0, "mic-000.m4a", true, std::nullopt);
    // A path that is not among the saved ones turns the open state into false.
    EXPECT_EQ(unsaved.finish(1, {}).segments[0].saved, false);

    // A system track already noted missing is not noted again.
    CaptureTimelineBuilder noted;
    // Arrival at 8 puts the start at 7.9, so place() has already noted the missing stretch before
    // finish() looks at the source.
    noted.place(kSystem, 0.0, 0.1, 48000, 1, 8);
    noted.place(kMic, 0.0, 0.1, 48000, 1, 8);
    const CaptureTimeline done = noted.finish(8, {}, {}, {kMic, kSystem});
    EXPECT_EQ(done.eventsFor(kSystem).size(), 1u);
}

}  // namespace
}  // namespace nolt
