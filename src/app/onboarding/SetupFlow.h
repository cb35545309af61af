// The four-step recording setup as both of its hosts show it (the first run and the recording
// setup sheet): the step counter, the message line from the app model, each step's header and
// status lines, and the footer's buttons. Linux asks no permission for the microphone or the
// computer's sound, so the two device steps say which input is recorded and whose sound is
// recorded, or what to do when the sound server, an input or an output is missing. Built anew
// from its inputs on every redraw; holds no state. Pure: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/capture/AudioRouteSnapshot.h"
#include "app/onboarding/OnboardingState.h"
#include "app/onboarding/SetupReadiness.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

class SetupFlow {
public:
    struct Inputs {
        SetupStep step = SetupStep::microphone;
        bool canGoBackFromFirst = false;
        // A recording waits to start when the setup ends.
        bool pendingRecording = false;
        MeetingCaptureMode captureMode = MeetingCaptureMode::thisComputer;
        bool diagnosticRunning = false;
        std::optional<std::string> error;
        std::optional<std::string> notice;
        // Whether the sound server answers; the route is its default input and output.
        bool soundServer = false;
        AudioRouteSnapshot route;
        SetupReadiness::Verdict verdict = SetupReadiness::NotChecked{};
        // The engine that transcribes now ("On-device (PocketSphinx)", …).
        std::string transcriptionEngine;
    };

    struct Header {
        std::string symbol;
        std::string title;
        std::string text;
        bool operator==(const Header&) const = default;
    };
    struct Message {
        std::string text;
        bool isError = false;
        bool operator==(const Message&) const = default;
    };
    struct Status {
        std::string text;
        bool good = false;
        std::string symbol;
        bool operator==(const Status&) const = default;
    };
    enum class Action { next, finishNow, finishStart };
    struct Button {
        std::string label;
        Action action = Action::next;
        bool prominent = false;
        bool enabled = true;
        // Bound to Return.
        bool isDefault = false;
        bool operator==(const Button&) const = default;
    };

    static constexpr int stepCount = 4;
    static constexpr std::string_view soundServerMissing =
        "Nolt can't reach the sound server (PipeWire or PulseAudio). Sign in to a desktop session or start the "
        "sound server, then come back here.";
    static constexpr std::string_view captureModeQuestion = "Where is the call playing?";
    static constexpr std::string_view rememberTitle = "Remember my choice";
    static constexpr std::string_view rememberCaption =
        "Use this choice for new meetings. Setup opens again if your audio devices, recording settings or system "
        "change. You can recheck anytime in Settings.";

    explicit SetupFlow(Inputs inputs) : inputs_(std::move(inputs)) {}

    SetupStep step() const { return inputs_.step; }
    // "Step 3 of 4".
    std::string counter() const;
    // The setup error, else the notice, else none.
    std::optional<Message> message() const;
    Header header() const;
    bool showsCaptureMode() const { return inputs_.step == SetupStep::audioCheck; }

    // The microphone and system-audio steps: where the sound comes from, and what to do.
    Status microphoneStatus() const;
    std::string microphoneNote() const;
    Status systemAudioStatus() const;
    std::string systemAudioNote() const;

    // The transcription step: the warning while recording has not passed the check, and the
    // engine in use.
    std::optional<std::string> transcriptionWarning() const;
    std::string transcriptionLine() const;
    static constexpr std::string_view localNote =
        "No account needed. Your notes and audio are saved on this computer, not on a Nolt server.";

    bool offersSkip() const;
    bool offersBack() const;
    bool offersDecideLater() const;
    // Left to right; the last is the prominent one.
    std::vector<Button> primaryButtons() const;

private:
    bool microphoneReady() const { return inputs_.soundServer && inputs_.route.input.has_value(); }

    Inputs inputs_;
};

}  // namespace nolt
