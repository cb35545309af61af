// The capture timeline's range algebra (merge, subtract, paused, covered and missing
// stretches), segment truncation and its strict JSON form.
#include <gtest/gtest.h>

#include "CaptureTestSupport.h"
#include "core/model/CaptureTimeline.h"

namespace nolt {
namespace {

using EventKind = CaptureTimeline::Event::Kind;
using Range = CaptureTimeline::Range;
using Ranges = std::vector<Range>;
using test::event;
using test::kMic;
using test::kSystem;
using test::segment;

TEST(CaptureTimeline, MergeJoinsRangesWithinFiveHundredthsOfASecond) {
    struct Case {
        const char* name;
        Ranges input;
        Ranges merged;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A range needs its end after its start to count, which drops {3, 3}, {4, 2} and, since
    // comparisons with not-a-number are false, both ranges holding one. Joining fills the small
    // hole: {0, 1} and {1.04, 2} become {0, 2}. A contained range must not pull the end back, so
    // {0, 10} with {2, 3} still ends at 10.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"an empty range", {{3, 3}}, {}},
        {"reversed and not-a-number ranges", {{4, 2}, {nan, 5}, {1, nan}}, {}},
        {"0.04 apart join", {{0, 1}, {1.04, 2}}, {{0, 2}}},
        {"0.06 apart stay apart", {{0, 1}, {1.06, 2}}, {{0, 1}, {1.06, 2}}},
        {"sorted by start", {{5, 9}, {0, 6}}, {{0, 9}}},
        {"a range inside another", {{0, 10}, {2, 3}}, {{0, 10}}},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptureTimeline::merge(c.input), c.merged) << c.name;
}

TEST(CaptureTimeline, SubtractCutsTheMergedBase) {
    struct Case {
        const char* name;
        Ranges cuts;
        Ranges base;
        Ranges result;
    };
    // The base is merged first, so {0, 1} and {1.02, 2} come back as {0, 2} even without cuts. In
    // the last case {1, 2} splits {0, 5} into {0, 1} and {2, 5}, while {8, 12} takes the first two
    // seconds of {10, 15} and its part before 10 meets no base.
    const std::vector<Case> cases = {
        {"nothing to cut", {}, {{5, 6}, {0, 1}, {1.02, 2}}, {{0, 2}, {5, 6}}},
        {"a cut covering the base", {{-1, 20}}, {{0, 10}}, {}},
        {"a cut inside", {{2, 3}}, {{0, 10}}, {{0, 2}, {3, 10}}},
        {"touching at the end cuts nothing", {{10, 12}}, {{0, 10}}, {{0, 10}}},
        {"touching at the start cuts nothing", {{-2, 0}}, {{0, 10}}, {{0, 10}}},
        {"two cuts across two ranges", {{1, 2}, {8, 12}}, {{0, 5}, {10, 15}}, {{0, 1}, {2, 5}, {12, 15}}},
    };
    // The cuts come first and the base second; both have the same type, so the compiler does not
    // catch a swap.
    for (const Case& c : cases) EXPECT_EQ(CaptureTimeline::subtract(c.cuts, c.base), c.result) << c.name;
}

TEST(CaptureTimeline, PausesOpenAndCloseByTheirEvents) {
    struct Case {
        const char* name;
        std::vector<CaptureTimeline::Event> events;
        double sessionSeconds;
        Ranges paused;
        bool endedWhilePaused;
    };
    // An open pause runs to the session's end. With a session length of 0 that would be {10, 0},
    // which is no range, so nothing is listed although the run still counts as ended while paused.
    // A repeated pause keeps the first start, 10 rather than 12, and a gap after the resume does
    // not change the state.
    const std::vector<Case> cases = {
        {"paused at 10 to the end", {event(EventKind::paused, 10, 10)}, 30, {{10, 30}}, true},
        {"a live run has no open pause yet", {event(EventKind::paused, 10, 10)}, 0, {}, true},
        {"a second pause while paused is ignored",
         {event(EventKind::paused, 10, 10), event(EventKind::paused, 12, 12), event(EventKind::resumed, 20, 20)},
         30,
         {{10, 20}},
         false},
        {"a resume without a pause", {event(EventKind::resumed, 5, 5)}, 30, {}, false},
        {"resumed, then a gap",
         {event(EventKind::paused, 1, 1), event(EventKind::resumed, 3, 3), event(EventKind::gap, 4, 5, kMic)},
         30,
         {{1, 3}},
         false},
        {"resumed, then paused",
         {event(EventKind::resumed, 1, 1), event(EventKind::paused, 4, 4)},
         30,
         {{4, 30}},
         true},
    };
    for (const Case& c : cases) {
        const CaptureTimeline timeline{.sessionSeconds = c.sessionSeconds, .events = c.events};
        EXPECT_EQ(timeline.pausedRanges(), c.paused) << c.name;
        EXPECT_EQ(timeline.endedWhilePaused(), c.endedWhilePaused) << c.name;
    }
    const CaptureTimeline paused{.sessionSeconds = 30, .events = {event(EventKind::paused, 10, 10)}};
    EXPECT_EQ(paused.pausedSeconds(), 20);
}

TEST(CaptureTimeline, CoveredRangesAreSavedSegmentsLessGapsAndDrops) {
    // Only a segment marked false is left out; the one from 20 to 40, still undecided, counts as
    // covered. That joins to {0, 40}, and taking away the gap 5 to 7 and the drop 30 to 31 leaves
    // 5 + 23 + 9 = 37 seconds.
    const CaptureTimeline timeline{
        .sessionSeconds = 60,
        .segments = {segment(kMic, 0, 20, true), segment(kMic, 20, 40), segment(kMic, 40, 60, false),
                     segment(kSystem, 0, 60, true)},
        .events = {event(EventKind::gap, 5, 7, kMic), event(EventKind::droppedBuffers, 30, 31, kMic),
                   event(EventKind::gap, 1, 2)},
    };
    EXPECT_EQ(timeline.coveredRanges(kMic), (Ranges{{0, 5}, {7, 30}, {31, 40}}));
    EXPECT_EQ(timeline.recordedSeconds(kMic), 37);
    EXPECT_EQ(timeline.coveredRanges(kSystem), (Ranges{{0, 60}}));
    EXPECT_EQ(timeline.segmentsFor(kSystem).size(), 1u);
    EXPECT_EQ(timeline.eventsFor(kMic).size(), 2u);  // the source-less gap belongs to no track

    const CaptureTimeline unsaved{.sessionSeconds = 10, .segments = {segment(kMic, 0, 10, false)}};
    EXPECT_TRUE(unsaved.coveredRanges(kMic).empty());
}

TEST(CaptureTimeline, MissingRangesHonourTheTolerances) {
    struct Case {
        const char* name;
        std::vector<CaptureTimeline::Segment> segments;
        std::vector<CaptureTimeline::Event> events;
        double sessionSeconds;
        Ranges missing;
    };
    // A stretch between segments is missing from 1 s on, one at the start from 5 s on; the 4 s at
    // the end pass, though they would be reported between two segments. Paused time is not
    // missing, which splits {0, 60} into {0, 20} and {30, 60}.
    const std::vector<Case> cases = {
        {"no audio in an unpaused run", {}, {}, 60, {{0, 60}}},
        {"no audio around a pause",
         {},
         {event(EventKind::paused, 20, 20), event(EventKind::resumed, 30, 30)},
         60,
         {{0, 20}, {30, 60}}},
        {"an interior stretch of 0.9 s", {segment(kMic, 0, 50), segment(kMic, 50.9, 100)}, {}, 100, {}},
        {"an interior stretch of 1.0 s", {segment(kMic, 0, 50), segment(kMic, 51, 100)}, {}, 100, {{50, 51}}},
        {"4.9 s at the start", {segment(kMic, 4.9, 100)}, {}, 100, {}},
        {"5.0 s at the start", {segment(kMic, 5, 100)}, {}, 100, {{0, 5}}},
        {"4 s at the end", {segment(kMic, 0, 96)}, {}, 100, {}},
        {"a gap inside a segment", {segment(kMic, 0, 100)}, {event(EventKind::gap, 40, 42, kMic)}, 100, {{40, 42}}},
        {"a negative length", {}, {}, -5, {}},
    };
    for (const Case& c : cases) {
        // The segments leave their saved state unset, which counts as audio here.
        const CaptureTimeline timeline{.sessionSeconds = c.sessionSeconds, .segments = c.segments, .events = c.events};
        EXPECT_EQ(timeline.missingRanges(kMic), c.missing) << c.name;
    }
}

TEST(CaptureTimeline, TruncateShortensToTheDecodedSecondsOnly) {
    struct Case {
        double decoded;
        double end;
        double received;
    };
    // The decoded seconds count from the segment's start: 2.5 ends it at 10 + 2.5 = 12.5 and caps
    // the 9.5 received at 2.5. 15 would reach 25, past the end, so nothing grows. -3 is taken as
    // 0, giving an empty segment at 10 and not a reversed one.
    for (const Case c : {Case{2.5, 12.5, 2.5}, Case{15, 20, 9.5}, Case{-3, 10, 0}}) {
        // The variable hides the imported segment(), so the call has to be qualified.
        CaptureTimeline::Segment segment = test::segment(kMic, 10, 20);
        segment.receivedSeconds = 9.5;
        segment.truncate(c.decoded);
        EXPECT_EQ(segment.startSeconds, 10);
        EXPECT_EQ(segment.endSeconds, c.end) << c.decoded;
        EXPECT_EQ(segment.receivedSeconds, c.received) << c.decoded;
    }
}

TEST(CaptureTimeline, JSONFormRoundTripsWithItsKeysInOrder) {
    CaptureTimeline timeline{.sessionSeconds = 61.5,
                             .segments = {segment(kMic, 0, 60.25, true, "a/b.m4a")},
                             .events = {event(EventKind::droppedBuffers, 1, 2, kMic), event(EventKind::paused, 3, 3)}};
    // The builders do not set these fields. Each event gets only one of count and detail, so the
    // text also shows the unset one left out.
    timeline.segments[0].sampleRate = 48000;
    timeline.segments[0].savedSeconds = 60;
    timeline.events[0].count = 3;
    timeline.events[1].detail = "x";
    timeline.interruption = CaptureTimeline::Interruption{.lastHeartbeatSeconds = 55,
                                                          .quitAtSeconds = 61.5,
                                                          .recoveredSeconds = {{"microphone", 60.25}},
                                                          .undecodableSegments = {"system-S-000.m4a"},
                                                          .recoveredAt = Timestamp(800000000.5)};
    const std::string text = test::jsonText(timeline);
    // The comparison is byte for byte: keys keep a fixed order, slashes are escaped, whole numbers
    // have no decimals, and unset values are left out rather than written as null. A change to any
    // of these fails here, even if the text can still be read back.
    EXPECT_EQ(
        text,
        R"({"sessionSeconds":61.5,"segments":[{"source":"microphone","index":0,"relativePath":"a\/b.m4a",)"
        R"("startSeconds":0,"endSeconds":60.25,"receivedSeconds":60.25,"sampleRate":48000,"saved":true,)"
        R"("savedSeconds":60}],"events":[{"kind":"droppedBuffers","source":"microphone","startSeconds":1,)"
        R"("endSeconds":2,"count":3},{"kind":"paused","startSeconds":3,"endSeconds":3,"detail":"x"}],)"
        R"("interruption":{"lastHeartbeatSeconds":55,"quitAtSeconds":61.5,"recoveredSeconds":{"microphone":60.25},)"
        R"("undecodableSegments":["system-S-000.m4a"],"recoveredAt":800000000.5}})");
    EXPECT_EQ(test::fromText<CaptureTimeline>(text), timeline);
}

TEST(CaptureTimeline, JSONReadingIsStrict) {
    const std::string event = R"({"kind":"gap","startSeconds":1,"endSeconds":2})";
    // The extra key at the end is in each text built here, so the first expectation also shows
    // that an unknown key is accepted.
    const auto timelineWith = [](const std::string& events) {
        return R"({"sessionSeconds":1,"segments":[],"events":[)" + events + "],\"future\":true}";
    };
    EXPECT_TRUE(test::fromText<CaptureTimeline>(timelineWith(event)).has_value());
    std::expected<CaptureTimeline::Event, JSONError> bare = test::fromText<CaptureTimeline::Event>(event);
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->source, std::nullopt);
    EXPECT_EQ(bare->count, std::nullopt);
    EXPECT_EQ(bare->detail, std::nullopt);
    // Each text must be well-formed JSON, as a syntax error would also fail to read and hide a
    // reader that has grown lenient. The plain literals are wrapped in std::string because the
    // braced list needs a single type.
    for (const std::string& unreadable :
         {timelineWith(R"({"kind":"Gap","startSeconds":1,"endSeconds":2})"),
          timelineWith(R"({"kind":"pause","startSeconds":1,"endSeconds":2})"),
          timelineWith(R"({"kind":"gap","startSeconds":"1","endSeconds":2})"),
          timelineWith(R"({"startSeconds":1,"endSeconds":2})"), std::string(R"({"segments":[],"events":[]})"),
          std::string(R"({"sessionSeconds":1,"segments":[{"source":"microphone"}],"events":[]})")}) {
        EXPECT_FALSE(test::fromText<CaptureTimeline>(unreadable).has_value()) << unreadable;
    }
}

}  // namespace
}  // namespace nolt
