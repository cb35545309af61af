// The recording setup page of Settings: everything a recording on this computer depends on, on
// one page, with the current state of each item: the devices the sound server records, how
// saved audio becomes text, the two audio sources, the short audio check, and the footer that
// finishes setup (and starts a waiting recording). Linux asks no permission for the microphone
// or the computer's sound, so the source rows say whether the sound server has a default input
// and output and what the last check heard. Built anew from its inputs on every redraw; holds no
// state. Pure: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/capture/AudioRouteSnapshot.h"
#include "app/capture/CaptureDiagnosticReport.h"
#include "app/speech/WhisperPreparationState.h"
#include "app/speech/WhisperPreparationStep.h"
#include "core/model/MeetingCaptureMode.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class RecordingSetupPage {
public:
    struct Inputs {
        MeetingCaptureMode captureMode = MeetingCaptureMode::thisComputer;
        // Whether the sound server answers; the route is its default input and output.
        bool soundServer = false;
        AudioRouteSnapshot route;
        // The check of this visit: its report, or that it could not run.
        std::optional<CaptureDiagnosticReport> report;
        bool checkFailed = false;
        // A stored passed check valid for this build and route, as the page writes its time;
        // none while a check of this visit is held.
        std::optional<std::string> savedCheckAt;
        std::optional<std::string> setupError;
        bool pendingRecording = false;
        // A recording runs, starts or stops.
        bool recordingBusy = false;
        bool recordingActive = false;
        ModelChoice transcription;
        WhisperPreparationState preparation;
        std::optional<WhisperPreparationStep> preparationStep;
    };

    struct SourceRow {
        std::string number;
        std::string title;
        std::string symbol;
        std::string status;
        std::string detail;
        bool ready = false;
        bool operator==(const SourceRow&) const = default;
    };
    struct EngineRow {
        std::string title;
        std::string subtitle;
        ModelChoice choice;
        bool selected = false;
        bool operator==(const EngineRow&) const = default;
    };
    enum class Indicator { none, ready, busy, progress, failed };
    struct ModelStatus {
        Indicator indicator = Indicator::none;
        // For progress: 0 to 1.
        double fraction = 0;
        std::string text;
        bool operator==(const ModelStatus&) const = default;
    };
    enum class FooterAction { done, notNow, startRecording };
    struct FooterButton {
        std::string label;
        FooterAction action = FooterAction::done;
        bool prominent = false;
        bool enabled = true;
        bool operator==(const FooterButton&) const = default;
    };

    static constexpr std::string_view title = "Set up recording";
    static constexpr std::string_view recheck = "Recheck";
    static constexpr std::string_view recheckHelp =
        "Read the sound server's devices again. Use the audio check to verify sound capture.";
    static constexpr std::string_view devicesTitle = "Audio devices for this meeting";
    static constexpr std::string_view devicesCaption =
        "Setup opens again when your audio devices or recording settings change.";
    static constexpr std::string_view transcriptionTitle = "Choose transcription";
    static constexpr std::string_view transcriptionCaption =
        "Select how Nolt turns saved audio into text. You can change this later in Settings.";
    static constexpr std::string_view footerCaption = "No administrator password or background helper is required.";
    static constexpr std::string_view errorHint = "Run the audio check below for specific recovery steps.";

    explicit RecordingSetupPage(Inputs inputs) : inputs_(std::move(inputs)) {}

    std::string subtitle() const;
    // The reason a recording could not start, while there is one.
    const std::optional<std::string>& errorBanner() const { return inputs_.setupError; }

    // The devices card: "Nolt microphone: …", "Computer playback: …", the route's advice, and
    // the note for a Bluetooth headset.
    std::string microphoneLine() const;
    std::string playbackLine() const;
    std::string routeAdvice() const { return inputs_.route.routeAdvice(); }
    std::optional<std::string> headsetNote() const;

    // The transcription card: the local engines, then the part for the chosen provider.
    std::vector<EngineRow> engineRows() const;
    // The whisper version chosen, if whisper transcribes.
    std::optional<std::string> selectedWhisperModel() const;
    std::optional<ModelStatus> modelStatus() const;
    // "Download and prepare Whisper v3", until that version is ready.
    std::optional<std::string> prepareButton() const;
    bool prepareEnabled() const;
    // Names a provider chosen elsewhere, which stays in force.
    std::optional<std::string> otherProviderNote() const;

    // The two audio sources: the microphone, then the computer's sound.
    std::vector<SourceRow> sourceRows() const;

    // The audio check card.
    std::string checkTitle() const;
    bool checkPassed() const;
    std::string checkButton() const { return checkPassed() ? "Run again" : "Run audio check"; }
    bool checkEnabled() const { return !inputs_.recordingBusy; }
    std::string checkDescription() const;
    std::optional<std::string> checkHint() const;

    // Left to right; the last is the prominent one.
    std::vector<FooterButton> footerButtons() const;

private:
    bool otherDevice() const { return inputs_.captureMode == MeetingCaptureMode::otherDevice; }
    bool microphoneReady() const { return inputs_.soundServer && inputs_.route.input.has_value(); }
    bool outputReady() const { return inputs_.soundServer && inputs_.route.output.has_value(); }
    const CaptureDiagnosticTrack* systemTrack() const;
    // A system-audio recording was saved, whether or not it holds sound.
    bool systemAudioAvailable() const;
    bool systemAudioVerified() const;
    SourceRow microphoneRow() const;
    SourceRow systemAudioRow() const;

    Inputs inputs_;
};

}  // namespace nolt
