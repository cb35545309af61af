// One shown recording setup page over the app model: the page built from the model's published
// state, and its actions: re-reading the devices, the capture mode and remember switch, the
// transcription choice and the whisper model's preparation, the audio check sheet (what it
// shows, its check and playback) and the footer. Leaving the page by any way drops a recording still
// waiting without starting it, otherwise counts recording setup as seen, and discards the check
// of this visit, so the stored receipt counts again.
//
// Threads: main thread only. The app model, the speech preparation and the defaults must
// outlive it; the tasks it starts run in its own scope, which goes with it.
#pragma once

#include "app/base/Published.h"
#include "app/capture/CaptureDiagnosticPresenter.h"
#include "app/onboarding/RecordingSetupPage.h"
#include "app/onboarding/SetupFlowModel.h"
#include "app/speech/SpeechModelPreparation.h"

namespace nolt {

class RecordingSetupPageModel final : private SetupFlowModel::Host {
public:
    RecordingSetupPageModel(AppModel& model, MainLoop& loop, Defaults& recordingDefaults,
                            SpeechModelPreparation& speech);
    RecordingSetupPageModel(const RecordingSetupPageModel&) = delete;
    RecordingSetupPageModel& operator=(const RecordingSetupPageModel&) = delete;

    Published<bool> open{false};
    // The audio check sheet over the page.
    Published<bool> checkOpen{false};

    RecordingSetupPage page() const;
    // What the audio check sheet shows, for the setup's capture mode.
    CaptureDiagnosticPresenter checkSheet() const;
    // The flow's check, route and input picker the page shares with the setup flow.
    SetupFlowModel& check() { return check_; }
    AppModel& model() { return model_; }
    SpeechModelPreparation& speech() { return speech_; }

    // Shows the page and re-reads the devices.
    void show();
    void refresh() { model_.refreshAudioRoute(); }
    void changeCaptureMode(MeetingCaptureMode mode) { model_.changeSetupCaptureMode(mode); }
    void setRememberChoice(bool remember) { model_.rememberRecordingChoice.set(remember); }
    // The engine row at `index` of page().engineRows() becomes the transcription choice.
    void chooseEngine(std::size_t index);
    void prepareWhisper();
    void openCheck() { checkOpen.set(true); }
    // The check's report stays for the page's rules; the devices are read again.
    void closeCheck();
    void press(RecordingSetupPage::FooterAction action);
    // The page goes away, whichever way.
    void close();

private:
    // The shared flow's host: the page shows none of the flow's steps or footer, so every way on
    // from it closes the check sheet.
    SetupStep shownStep() const override { return SetupStep::audioCheck; }
    bool canGoBackFromFirst() const override { return false; }
    bool pendingRecording() const override { return model_.pendingRecordingID.get().has_value(); }
    void stepBack() override { closeCheck(); }
    void stepNext() override { closeCheck(); }
    void skipFlow() override { closeCheck(); }
    void finishFlow(bool) override { closeCheck(); }

    // Closes the check window, ending a check that runs in it.
    void stopCheck();
    // Throws the visit's check away and takes the page down.
    void leave();

    AppModel& model_;
    Defaults& defaults_;
    SpeechModelPreparation& speech_;
    SetupFlowModel check_;
    DateFormatter dates_;
    // The system's name for the check's technical details, read once.
    std::string systemName_;
    TaskScope tasks_;
};

}  // namespace nolt
