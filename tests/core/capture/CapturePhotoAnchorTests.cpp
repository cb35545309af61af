// Tying a photo's moment on the recording's timeline to one saved audio file and an offset.
#include <gtest/gtest.h>

#include <limits>

#include "CaptureTestSupport.h"
#include "core/capture/CapturePhotoAnchor.h"

namespace nolt {
namespace {

using test::kMic;
using test::segment;

// Makes the artifact that belongs to a segment: source and relative path are the same in both. The
// duration is given separately so that tests can leave it unknown or make it zero. The id is the
// one the artifact gets on construction.
AudioArtifact artifactOf(const CaptureTimeline::Segment& segment, std::optional<double> duration) {
    AudioArtifact artifact;
    artifact.source = segment.source;
    artifact.relativePath = segment.relativePath;
    artifact.durationSeconds = duration;
    return artifact;
}

TEST(CapturePhotoAnchor, FindsTheSegmentAndOffset) {
    const auto first = segment(kMic, 0, 30, true, "a.m4a");
    const auto second = segment(kMic, 30, 60, true, "b.m4a");
    const std::vector<AudioArtifact> artifacts = {artifactOf(first, 30), artifactOf(second, 30)};
    // 30 is the end of the first segment and the start of the second. It belongs to the second, at
    // offset 0, so an end is exclusive when another segment begins there.
    const std::optional<AttachmentAudioMoment> at30 = CapturePhotoAnchor::resolve(30, {first, second}, artifacts);
    ASSERT_TRUE(at30.has_value());
    EXPECT_EQ(at30->audioArtifactID, artifacts[1].id);
    EXPECT_EQ(at30->seconds, 0);
    EXPECT_TRUE(at30->unknownFields.empty());

    // A moment slightly past the end is still accepted, and its offset is pulled back inside the
    // audio: 30 - 0.005 = 29.995. Being 0.0005 s late passes, 0.002 s does not.
    const std::optional<AttachmentAudioMoment> pastEnd = CapturePhotoAnchor::resolve(30.0005, {first}, {artifacts[0]});
    ASSERT_TRUE(pastEnd.has_value());
    EXPECT_NEAR(pastEnd->seconds, 29.995, 1e-9);
    EXPECT_EQ(CapturePhotoAnchor::resolve(30.002, {first}, {artifacts[0]}), std::nullopt);

    // Overlapping segments: the one that starts first.
    const auto early = segment(kMic, 0, 40, true, "early.m4a");
    const auto late = segment(kMic, 30, 60, true, "late.m4a");
    // Both lists name the later segment first, so the choice must rest on the start times and not
    // on list order. 35 lies within 0 to 40 and within 30 to 60.
    const std::vector<AudioArtifact> both = {artifactOf(late, 30), artifactOf(early, 40)};
    EXPECT_EQ(CapturePhotoAnchor::resolve(35, {late, early}, both)->audioArtifactID, both[1].id);
}

TEST(CapturePhotoAnchor, WhatCannotBeAnchored) {
    const auto saved = segment(kMic, 0, 30, true, "a.m4a");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN needs its own care because every ordering comparison with it is false, so a plain range
    // check may let it through.
    for (const double moment : {nan, std::numeric_limits<double>::infinity(), -1.0}) {
        EXPECT_EQ(CapturePhotoAnchor::resolve(moment, {saved}, {artifactOf(saved, 30)}), std::nullopt) << moment;
    }
    // Not saved, or empty, even at their ends.
    for (const auto& unusable : {segment(kMic, 0, 30, false, "a.m4a"), segment(kMic, 30, 30, true, "a.m4a")}) {
        EXPECT_EQ(CapturePhotoAnchor::resolve(30, {unusable}, {artifactOf(unusable, 30)}), std::nullopt);
    }
    // The only artifact was removed: no other segment is tried.
    AudioArtifact removed = artifactOf(saved, 30);
    removed.removedAt = Timestamp(1);
    EXPECT_EQ(CapturePhotoAnchor::resolve(10, {saved}, {removed}), std::nullopt);
    const AudioArtifact present = artifactOf(saved, 30);
    // A removed artifact is passed over, not taken as the final answer: another one for the same
    // segment is still used.
    EXPECT_EQ(CapturePhotoAnchor::resolve(10, {saved}, {removed, present})->audioArtifactID, present.id);
    // With the length unknown or zero there is no audio in which to place an offset, so even a
    // saved segment that contains the moment gives nothing.
    for (const std::optional<double> duration : {std::optional<double>(), std::optional<double>(0.0)}) {
        EXPECT_EQ(CapturePhotoAnchor::resolve(10, {saved}, {artifactOf(saved, duration)}), std::nullopt);
    }
}

}  // namespace
}  // namespace nolt
