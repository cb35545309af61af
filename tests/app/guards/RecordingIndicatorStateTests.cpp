// What the recording pill shows for the app model's states, and the problem text's precedence.
#include "app/guards/RecordingIndicatorState.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Mode = RecordingIndicatorState::Mode;

// A capture started at 1000 and looked at the given seconds later, with both sources heard from at
// that very moment. Nothing in it calls for a problem text, so each test case breaks just the one
// thing it is about.
CaptureHealth healthAt(double seconds) {
    CaptureHealth health;
    health.startedAt = Timestamp(1000);
    health.snapshotAt = Timestamp(1000 + seconds);
    health.microphoneBuffers = 10;
    health.systemBuffers = 10;
    health.lastMicrophoneAt = health.snapshotAt;
    health.lastSystemAt = health.snapshotAt;
    return health;
}

TEST(RecordingIndicatorState, EachModelStateGivesItsModeTitleAndProblem) {
    CaptureHealth paused = healthAt(65);
    // Paused at 1060 and looked at 1065, so the title counts the 5 seconds since the pause,
    // "Paused 00:05", and not the 65 since the start.
    paused.pausedAt = Timestamp(1060);
    CaptureHealth broken = healthAt(5);
    // Two troubles at once: the stream error must win, giving "Capture problem" rather than the
    // "Some audio not saved" that dropped buffers alone give.
    broken.streamError = "gone";
    broken.droppedBuffers = 3;
    CaptureHealth dropped = healthAt(5);
    dropped.droppedBuffers = 1;
    CaptureHealth micOnly = healthAt(5);
    micOnly.microphoneOnly = true;
    struct Case {
        RecordingIndicatorState::Inputs inputs;
        RecordingIndicatorState expected;
    };
    // Neither an idle app nor a hidden indicator shows anything, and a recording hides a running
    // audio check. Without health the clock stands at 00:00.
    const Case cases[] = {
        {{.recording = false}, {}},
        {{.showIndicator = false, .recording = true}, {}},
        {{.recording = false, .audioCheckRunning = true, .audioCheckSecondsRemaining = 8},
         {Mode::audioCheck, "Audio check \u00b7 8s left", std::nullopt}},
        {{.recording = true}, {Mode::recording, "Recording 00:00", std::nullopt}},
        {{.recording = true, .audioCheckRunning = true, .health = healthAt(65)},
         {Mode::recording, "Recording 01:05", std::nullopt}},
        {{.recording = true, .paused = true, .health = paused}, {Mode::paused, "Paused 00:05", std::nullopt}},
        {{.recording = true, .health = broken}, {Mode::recording, "Recording 00:05", "Capture problem"}},
        {{.recording = true, .health = dropped}, {Mode::recording, "Recording 00:05", "Some audio not saved"}},
        {{.recording = true, .health = micOnly}, {Mode::recording, "Recording 00:05", "System audio not recorded"}},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordingIndicatorState::of(c.inputs), c.expected) << c.expected.title;
}

}  // namespace
}  // namespace nolt
