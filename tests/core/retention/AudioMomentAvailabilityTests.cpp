/*
 * Checks isAvailable with a table of moments against one meeting whose recordings are present,
 * removed, of unknown length or listed twice under one id.
 */
#include "core/retention/AudioMomentAvailability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nolt {
namespace {

TEST(AttachmentAudioMoment, IsAvailableOnlyInsideAKnownRecordingThatIsStillThere) {
    Meeting meeting(Timestamp(0));
    AudioArtifact kept;
    kept.id = UUID::random();
    kept.durationSeconds = 60;
    AudioArtifact removed = kept;
    removed.id = UUID::random();
    removed.removedAt = Timestamp(5);
    AudioArtifact unknownLength = kept;
    unknownLength.id = UUID::random();
    unknownLength.durationSeconds = std::nullopt;
    // This copy keeps the id of the first recording, so two entries share it. With its 600
    // seconds, second 60 would count as available if this entry were consulted.
    AudioArtifact laterTwin = kept;
    laterTwin.durationSeconds = 600;
    meeting.audio = {kept, removed, unknownLength, laterTwin};

    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        UUID artifact;
        double seconds;
        bool available;
    };
    // The accepted range includes its start and excludes its end: 0 and -0.0 pass, 59.999 passes,
    // 60 does not. NaN and infinity are refused like any position outside the recording.
    const Case cases[] = {
        {kept.id, 0, true},     {kept.id, -0.0, true},        {kept.id, 59.999, true},
        {kept.id, 60, false},  // exactly the end; the later twin is never looked at
        {kept.id, -1, false},   {kept.id, infinity, false},   {kept.id, std::nan(""), false},
        {removed.id, 1, false}, {unknownLength.id, 1, false}, {UUID::random(), 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAvailable(AttachmentAudioMoment{c.artifact, c.seconds, {}}, meeting), c.available) << c.seconds;
    }
}

}  // namespace
}  // namespace nolt
