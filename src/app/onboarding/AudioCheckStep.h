// The setup flow's audio check step: the banner stating the saved-audio verdict, the run
// control (start, or the countdown with "Stop early"), the error group of a check that could
// not run, the report's notices and one card per shown track with its finding, its recovery
// hint and its Play or Stop button. Linux has no privacy panes, so no card offers a settings
// pane; the hints say where in the sound settings to look. Built anew on every redraw. Pure:
// any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/capture/CaptureDiagnosticReport.h"
#include "app/onboarding/SetupReadiness.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

class AudioCheckStep {
public:
    struct Inputs {
        MeetingCaptureMode mode = MeetingCaptureMode::thisComputer;
        bool running = false;
        int secondsRemaining = 0;
        std::optional<CaptureDiagnosticReport> report;
        std::optional<std::string> error;
        std::optional<AudioArtifact::Source> playingSource;
        SetupReadiness::Verdict verdict = SetupReadiness::NotChecked{};
        // The verdict's check time, written as a short date and time by the caller.
        std::string checkedAtText;
        // A recording runs, starts or stops, or a meeting's job runs.
        bool meetingBusy = false;
    };
    enum class Tone { confirmed, caution, secondary };
    struct Line {
        std::string text;
        std::string symbol;
        Tone tone = Tone::secondary;
        bool operator==(const Line&) const = default;
    };
    struct Card {
        AudioArtifact::Source source;
        std::string title;
        std::string finding;
        bool good = false;
        std::optional<std::string> recovery;
        // "Play" or "Stop"; none without a saved file.
        std::optional<std::string> playButton;
        bool operator==(const Card&) const = default;
    };

    explicit AudioCheckStep(Inputs inputs) : inputs_(std::move(inputs)) {}

    Line banner() const;
    // While running: "Listening… 5 seconds left. …" beside "Stop early".
    std::optional<std::string> countdown() const;
    // Otherwise: "Start 8-second check" (the check's length) or "Run the check again".
    std::optional<std::string> runButton() const;
    bool runEnabled() const { return !inputs_.meetingBusy; }
    // "The check could not run: …" and what to check.
    std::vector<Line> errorLines() const;
    // The fallback, dropped buffers, a stream error, a missing track.
    std::vector<Line> notices() const;
    std::vector<Card> cards() const;

private:
    Inputs inputs_;
};

}  // namespace nolt
