// What the audio check sheet shows, for its view to lay out: the texts, their order, which
// cards and buttons appear and whether they are enabled, and the technical details copied for
// support. Built anew from the check's published state on every redraw; holds no state of its
// own (the sheet keeps whether details were copied and whether the settings alert is up).
//
// Linux has no privacy panes: the settings buttons open the desktop's sound settings (input
// for the microphone, output for system audio), under the section identifiers "Microphone",
// "ScreenCapture" and "AudioCapture" that the opener receives. Plain values, main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/CaptureDiagnosticReport.h"
#include "app/capture/StatusTone.h"
#include "core/capture/CaptureHealth.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

// The check's state as the app model publishes it.
struct CaptureDiagnosticState {
    bool running = false;
    int secondsRemaining = 0;
    // How long a check listens (AudioCheck::checkSeconds), which the texts state.
    int checkSeconds = 0;
    std::optional<CaptureHealth> health;
    std::optional<CaptureDiagnosticReport> report;
    std::optional<std::string> error;
    std::optional<AudioArtifact::Source> playingSource;
    AudioRoute route;
    // The advice of the current route, shown under it.
    std::string routeAdvice;
    std::optional<AudioCheckReceipt> receipt;
    // A meeting is recording, starting or stopping a recording, or the app model is busy.
    bool meetingBusy = false;
    // The engine the next capture would use.
    ResolvedSystemAudioEngine systemAudioEngine = ResolvedSystemAudioEngine::outputMonitor;
};

// What the system says about itself, read when drawing.
struct CaptureDiagnosticFacts {
    bool soundServerReachable = false;
    // The operating system's name and version ("Debian GNU/Linux 12 (bookworm)").
    std::string systemVersion;
    // The last verdict of the call-app audio probe ("granted", "notGranted", …); none before one.
    std::optional<std::string> probeVerdict;
};

class CaptureDiagnosticPresenter {
public:
    enum class Screen { notRun, running, result, error };

    struct SettingsButton {
        std::string label;
        std::string section;
        bool operator==(const SettingsButton&) const = default;
    };
    // An orange warning card.
    struct Card {
        std::string title;
        std::string detail;
        std::string nextStep;
        std::optional<SettingsButton> settings;
        bool operator==(const Card&) const = default;
    };
    struct Instructions {
        // When the remembered check passed; the view writes it as a short date and time after
        // lastPassedPrefix, followed by lastPassedNote and a divider.
        std::optional<Timestamp> lastPassedAt;
        std::string speak;
        std::string play;
        std::string after;
    };
    struct TrackRow {
        AudioArtifact::Source source;
        std::string title;
        std::string_view symbol;
        StatusTone tone = StatusTone::secondary;
        // "Play recording" or "Stop playback"; none without a saved file.
        std::optional<std::string> playButton;
        std::string status;
        std::optional<std::string> advice;
        std::optional<SettingsButton> settings;
        std::string measurement;
    };
    struct Summary {
        bool passed = false;
        std::string text;
    };
    struct ReportSection {
        std::optional<Card> routeCard;
        // The fallback notice (shown with "info.circle") or the engine's name line.
        std::string engineLine;
        bool engineLineIsNotice = false;
        Summary summary;
        std::vector<TrackRow> tracks;
        std::optional<Card> droppedCard;
        std::optional<Card> streamCard;
    };

    static constexpr std::string_view lastPassedPrefix = "Last check passed ";
    static constexpr std::string_view lastPassedNote =
        "This result belongs to the installed Nolt build. Run the check again after changing your audio devices or "
        "sound settings.";
    static constexpr std::string_view settingsErrorTitle = "Could not open the sound settings";
    static constexpr std::string_view settingsErrorMessage =
        "Open your desktop's sound settings and choose the input and output devices manually.";

    CaptureDiagnosticPresenter(CaptureDiagnosticState state, MeetingCaptureMode mode, CaptureDiagnosticFacts facts);

    Screen screen() const;
    std::string title() const;
    std::string description() const;
    // "Input: …", "Output: …" and the route's advice.
    std::vector<std::string> routeLines() const;

    // Action row while running: "Recording test… 8s left" beside "Stop early".
    std::optional<std::string> countdown() const;
    // Action row otherwise: "Start audio check" or "Run check again", enabled unless a meeting is busy.
    std::optional<std::string> startButton() const;
    bool startEnabled() const { return !state_.meetingBusy; }

    std::optional<Instructions> instructions() const;
    // "Mic: 12 buffers · System: 11 buffers" while running, once a health snapshot exists.
    std::optional<std::string> liveCounts() const;
    std::optional<Card> startErrorCard() const;
    std::optional<ReportSection> report() const;
    // "Copy technical details" (or "Technical details copied"); none when nothing needs support.
    std::optional<std::string> copyButton(bool copied) const;

    // The plain text copied for support, one line per fact.
    std::string technicalDetails() const;

    // The button that opens the settings of `section`.
    static SettingsButton settingsButton(std::string_view section);
    // Whether `section` opens the input (recording devices) page of the sound settings rather
    // than the output page.
    static bool opensInputSettings(std::string_view section);

private:
    bool otherDevice() const;
    TrackRow trackRow(const CaptureDiagnosticTrack& track) const;

    CaptureDiagnosticState state_;
    MeetingCaptureMode mode_;
    CaptureDiagnosticFacts facts_;
};

}  // namespace nolt
