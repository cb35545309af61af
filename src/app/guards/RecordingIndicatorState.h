// What the floating recording pill shows: nothing, the recording's clock, the pause's clock, or
// the audio check's countdown, with a short problem text while the capture is unhealthy. (The
// tray's badge, red while recording and grey while paused, is the shell's.)
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/capture/CaptureHealth.h"

namespace nolt {

struct RecordingIndicatorState {
    enum class Mode { hidden, recording, paused, audioCheck };

    struct Inputs {
        // The device preference "Show a floating recording indicator".
        bool showIndicator = true;
        // A meeting records (the app model's activeID is set), and is paused.
        bool recording = false;
        bool paused = false;
        bool audioCheckRunning = false;
        int audioCheckSecondsRemaining = 0;
        // The recording's live health while it records, else the audio check's; read as of its
        // own snapshot time.
        std::optional<CaptureHealth> health;
    };

    Mode mode = Mode::hidden;
    // "Recording 01:05", "Paused 00:12", "Audio check · 8s left"; empty while hidden.
    std::string title;
    std::optional<std::string> problem;

    static RecordingIndicatorState of(const Inputs& inputs);
    // "Capture problem", "Some audio not saved", "Microphone not arriving", "System audio not
    // recorded", "System audio not arriving", by that precedence; none while healthy.
    static std::optional<std::string> problemOf(const CaptureHealth& health);

    bool operator==(const RecordingIndicatorState&) const = default;
};

}  // namespace nolt
