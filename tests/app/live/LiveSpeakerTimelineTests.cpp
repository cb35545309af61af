// The speaker timeline: which frames have a voice, which appends it refuses or trims, and the
// voice it gives a span, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/live/LiveSpeakerTimeline.h"

namespace nolt::test {
namespace {

using Frame = LiveSpeakerTimeline::Frame;

// `seconds` of frames of 0.05 s from `start`, each dominated by `slot` (none: no voice).
void fill(LiveSpeakerTimeline& timeline, double start, double seconds, std::optional<int> slot,
          const std::string& epoch = "e") {
    // Rounded, not truncated: 0.3 / 0.05 comes out just below 6 in doubles, and a plain cast would
    // lose a frame.
    const int count = static_cast<int>(std::lround(seconds / 0.05));
    std::vector<float> p(static_cast<std::size_t>(count) * 4, 0.0F);
    for (int i = 0; i < count; ++i) {
        // Each frame takes four consecutive values, so slot 1 of frame 2 is index 9. Without a
        // slot the values stay zero: the frame still covers its time but has no voice.
        if (slot) p[static_cast<std::size_t>(i * 4 + *slot)] = 0.9F;
    }
    timeline.append(start, 0.05, p, epoch);
}

TEST(LiveSpeakerTimeline, GivesAFrameTheVoiceOfAClearlyDominantSlot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> p;
        std::optional<std::string> voice;
    };
    // The voice is the epoch, a colon and the slot's index. A top value of 0.65 is enough and 0.64
    // is not. The runner-up is limited by its own value, not by the distance: 0.65 against 0.34
    // passes, while 0.7 against 0.35 fails despite the wider margin. A NaN or a value above 1
    // leaves the frame without a voice even when another slot has 0.9.
    const Case cases[] = {
        {{0.9F, 0.1F, 0.0F, 0.0F}, "e:0"},   {{0.65F, 0.34F, 0, 0}, "e:0"},      {{0.64F, 0.1F, 0, 0}, std::nullopt},
        {{0.7F, 0.35F, 0, 0}, std::nullopt}, {{0.9F, 1.2F, 0, 0}, std::nullopt}, {{0, 0, 0.8F, 0}, "e:2"},
        {{nan, 0, 0.9F, 0}, std::nullopt},   {{0.7F, 0.7F, 0, 0}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        LiveSpeakerTimeline timeline;
        timeline.append(3.0, 0.08, cases[i].p, "e");
        // A frame without a voice is still stored, so the size is 1 in each case.
        ASSERT_EQ(timeline.frames().size(), 1U) << "case " << i;
        EXPECT_EQ(timeline.frames()[0].voice, cases[i].voice) << "case " << i;
    }
}

TEST(LiveSpeakerTimeline, PlacesFramesAndRefusesInvalidAppends) {
    LiveSpeakerTimeline timeline;
    // Twelve values make three frames, starting at 10.0, 10.08 and 10.16 and ending at 10.24.
    timeline.append(10.0, 0.08, std::vector<float>(12, 0.0F), "e");
    ASSERT_EQ(timeline.frames().size(), 3U);
    EXPECT_DOUBLE_EQ(timeline.frames()[1].start, 10.08);
    EXPECT_DOUBLE_EQ(timeline.frames()[2].end, 10.24);

    struct Case {
        double start;
        double frameSeconds;
        std::size_t count;
    };
    // Ten values are not a multiple of four, and the append is refused whole although two complete
    // frames would fit in it. The rows starting at 20.0 lie well past the stored end, so overlap
    // cannot be what refuses them.
    const Case refused[] = {{20.0, 0.08, 10},
                            {-1.0, 0.08, 4},
                            {20.0, 0.0, 4},
                            {std::nan(""), 0.08, 4},
                            {20.0, 0.08, LiveSpeakerTimeline::kMaxProbabilities + 4}};
    for (const Case& c : refused) {
        timeline.append(c.start, c.frameSeconds, std::vector<float>(c.count, 0.0F), "e");
        EXPECT_EQ(timeline.frames().size(), 3U) << c.start << " " << c.frameSeconds << " " << c.count;
    }

    // A frame more than a millisecond into the stored end is skipped; within it, kept.
    timeline.append(10.24 - 0.002, 0.08, std::vector<float>(4, 0.0F), "e");
    EXPECT_EQ(timeline.frames().size(), 3U);
    timeline.append(10.24 - 0.0005, 0.08, std::vector<float>(4, 0.0F), "e");
    EXPECT_EQ(timeline.frames().size(), 4U);
}

TEST(LiveSpeakerTimeline, KeepsOnlyTheNewestFrames) {
    LiveSpeakerTimeline timeline;
    timeline.append(0.0, 0.01, std::vector<float>(4, 0.0F), "e");
    // This append is the largest one accepted and fills the timeline by itself, so the frame
    // stored at 0.0 has to go and the oldest one left starts at 0.01.
    timeline.append(0.01, 0.01, std::vector<float>(LiveSpeakerTimeline::kMaxProbabilities, 0.0F), "e");
    ASSERT_EQ(timeline.frames().size(), LiveSpeakerTimeline::kMaxFrames);
    EXPECT_DOUBLE_EQ(timeline.frames().front().start, 0.01);
}

TEST(LiveSpeakerTimeline, GivesASpanOneClearVoiceOrNone) {
    struct Piece {
        double seconds;
        std::optional<int> slot;  // -1: a hole without frames
    };
    struct Case {
        std::vector<Piece> pieces;  // from 0 s on
        double start;
        double end;
        std::optional<std::string> voice;
    };
    const std::string unassigned = LiveSpeakerTimeline::kUnassigned;
    // kUnassigned means the span is covered but no voice is clear; nullopt means the span is empty
    // or runs past the frames, as 2.05 does with frames up to 2.0. One voice for 1.55 of 2.0 s
    // (77.5%) is too little, and 1.7 s (85%) is enough. With the hole, slot 0 has 3.5 of 4.0 s
    // (87.5%) and is still unassigned, so the missing stretch counts against it.
    const Case cases[] = {
        {{{0.8, 0}}, 0.0, 0.8, unassigned},
        {{{1.55, 0}, {0.45, 1}}, 0.0, 2.0, unassigned},
        {{{1.7, 0}, {0.3, 1}}, 0.0, 2.0, "e:0"},
        {{{1.1, 0}, {0.1, std::nullopt}}, 0.0, 1.2, "e:0"},
        {{{0.95, 0}, {0.25, std::nullopt}}, 0.0, 1.2, unassigned},
        {{{1.0, 0}, {0.5, -1}, {2.5, 0}}, 0.0, 4.0, unassigned},
        {{{2.0, 0}}, 0.0, 2.05, std::nullopt},
        {{{3.0, 1}}, 1.0, 3.0, "e:1"},
        {{{1.0, 0}, {1.0, 1}}, 0.0, 2.0, unassigned},
        {{{2.0, 0}}, 1.0, 1.0, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        LiveSpeakerTimeline timeline;
        double at = 0;
        for (const Piece& piece : cases[i].pieces) {
            // A hole moves the time on without appending. Passing -1 to fill would also index
            // before the first value of the vector.
            if (piece.slot != -1) fill(timeline, at, piece.seconds, piece.slot);
            at += piece.seconds;
        }
        EXPECT_EQ(timeline.voice(cases[i].start, cases[i].end), cases[i].voice) << "case " << i;
    }

    LiveSpeakerTimeline late;
    fill(late, 0.1, 2.0, 0);
    // The frames begin at 0.1, so the span's first 0.1 s is uncovered and there is no answer,
    // although slot 0 has the other 1.9 s.
    EXPECT_EQ(late.voice(0.0, 2.0), std::nullopt);
    EXPECT_EQ(late.voice(0.1, 2.1), "e:0");
}

TEST(LiveSpeakerTimeline, TellsEpochsApart) {
    LiveSpeakerTimeline timeline;
    fill(timeline, 0.0, 2.0, 0, "a");
    // The same slot in a new epoch counts as another voice. The pieces meet at 2.0 without a hole,
    // so the span over both is unassigned because "a:0" and "b:0" have 2 s each.
    fill(timeline, 2.0, 2.0, 0, "b");
    EXPECT_EQ(timeline.voice(0.0, 2.0), "a:0");
    EXPECT_EQ(timeline.voice(2.0, 4.0), "b:0");
    EXPECT_EQ(timeline.voice(0.0, 4.0), LiveSpeakerTimeline::kUnassigned);
}

}  // namespace
}  // namespace nolt::test
