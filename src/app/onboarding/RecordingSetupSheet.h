// The recording setup sheet: the setup flow shown before a recording may start (the start gate
// could not trust the remembered choice, or a start failed) and from "Recording Setup…". It
// keeps its own step, which starts afresh each time the sheet opens: the audio check when a
// microphone is there and no valid receipt is held, the transcription step with one, else the
// microphone step. Leaving it by its finish or skip buttons remembers the choice, and its
// start button starts the waiting recording; closing it any other way drops the waiting
// recording without starting it or remembering anything. Either way the sheet's audio check is
// thrown away and recording setup counts as seen. It never moves the first run's record.
//
// Threads: main thread only. The app model must outlive it.
#pragma once

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/onboarding/SetupFlowModel.h"

namespace nolt {

class RecordingSetupSheet final : private SetupFlowModel::Host {
public:
    RecordingSetupSheet(AppModel& model, MainLoop& loop, Defaults& recordingDefaults);
    RecordingSetupSheet(const RecordingSetupSheet&) = delete;
    RecordingSetupSheet& operator=(const RecordingSetupSheet&) = delete;

    bool open() const { return model_.showingRecordingSetup.get(); }
    Published<SetupStep> step{SetupStep::microphone};
    SetupFlowModel& flow() { return flow_; }

    // Closed by Escape or the window: the waiting recording is dropped.
    void close();

private:
    void opened();
    void closed();

    // The flow's host: the sheet's own step; finishing or skipping ends the recording setup.
    SetupStep shownStep() const override { return step.get(); }
    bool canGoBackFromFirst() const override { return false; }
    bool pendingRecording() const override { return model_.pendingRecordingID.get().has_value(); }
    void stepBack() override;
    void stepNext() override;
    void skipFlow() override { model_.finishRecordingSetup(false, true); }
    void finishFlow(bool start) override { model_.finishRecordingSetup(start, true); }

    AppModel& model_;
    Defaults& defaults_;
    SetupFlowModel flow_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
