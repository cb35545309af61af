// One shown setup flow over the app model, for the host that shows it (the first run or the
// recording setup sheet): the flow's texts and the audio check step built from the model's
// published state and the host's step, and every button's action, which either goes to the
// host (Back, Continue, Skip for now, the finish buttons) or to the app model (the capture
// mode, the remember switch, the audio check and its playback, re-reading the devices).
//
// A sound server that answers always has an output (its own null one at least), so a route
// with neither an input nor an output means no sound server. A remembered check counts for the
// build's fingerprint as the app model learned it off the main thread: hashing the executable
// here would stall the window.
//
// Threads: main thread only. The app model must outlive it; the check started from it runs in
// its own scope, which goes with it.
#pragma once

#include "app/onboarding/AudioCheckStep.h"
#include "app/onboarding/SetupFlow.h"
#include "app/pipeline/AppModel.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class SetupFlowModel {
public:
    // What the flow asks of the host that shows it: where it is and whether it may go back
    // from its first step or has a recording waiting, and the footer's moves. The first run,
    // the recording setup sheet and the recording setup page (for its input picker) answer it.
    class Host {
    public:
        virtual ~Host() = default;

        virtual SetupStep shownStep() const = 0;
        virtual bool canGoBackFromFirst() const = 0;
        virtual bool pendingRecording() const = 0;
        virtual void stepBack() = 0;
        virtual void stepNext() = 0;
        virtual void skipFlow() = 0;
        // True asks the host to start the waiting recording.
        virtual void finishFlow(bool start) = 0;
        // "Decide AI later": the flow ends, whatever the AI setup came to.
        virtual void decideLater() { finishFlow(false); }
    };

    // `host` must outlive the flow.
    SetupFlowModel(AppModel& model, MainLoop& loop, Host& host);
    SetupFlowModel(const SetupFlowModel&) = delete;
    SetupFlowModel& operator=(const SetupFlowModel&) = delete;

    SetupFlow flow() const;
    AudioCheckStep check() const;
    SetupReadiness::Verdict verdict() const;
    MeetingCaptureMode captureMode() const { return model_.setupCaptureMode.get(); }
    bool rememberChoice() const { return model_.rememberRecordingChoice.get(); }

    // The footer.
    void press(SetupFlow::Action action);
    void back() { host_.stepBack(); }
    void skip() { host_.skipFlow(); }
    void decideLater() { host_.decideLater(); }

    void refresh() { model_.refreshAudioRoute(); }
    void changeCaptureMode(MeetingCaptureMode mode) { model_.changeSetupCaptureMode(mode); }
    void setRememberChoice(bool remember) { model_.rememberRecordingChoice.set(remember); }
    // The sound server's inputs, and which of them is the default input that Nolt records.
    const std::vector<AudioDevice>& inputs() const { return model_.audioInputs.get(); }
    std::optional<std::size_t> chosenInput() const;
    // Not while a check listens or a recording starts.
    bool canChooseInput() const { return !model_.activity().audioInputLocked(); }
    // The input at `index` of inputs() becomes the default.
    void chooseInput(std::size_t index);
    void runCheck();
    void stopCheck() { model_.stopCaptureDiagnostic(); }
    void playTrack(const AudioArtifact::Source& source) { model_.playDiagnosticTrack(source); }

    AppModel& model() { return model_; }

private:
    AppModel& model_;
    Host& host_;
    // The time of a remembered check, as the banner writes it.
    DateFormatter dates_;
    TaskScope tasks_;
};

}  // namespace nolt
