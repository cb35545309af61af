/*
 * Follows the app model's showingRecordingSetup flag: turning it on picks the first step, turning
 * it off runs the clean-up in closed(). The shared flow moves the step through the host methods.
 */
#include "app/onboarding/RecordingSetupSheet.h"

namespace nolt {

RecordingSetupSheet::RecordingSetupSheet(AppModel& model, MainLoop& loop, Defaults& recordingDefaults)
    : model_(model), defaults_(recordingDefaults), flow_(model, loop, *this) {
    subscriptions_ += model_.showingRecordingSetup.observe([this](bool showing) {
        if (showing) {
            opened();
        } else {
            closed();
        }
    });
    // Covers a sheet already showing when this object is built.
    if (open()) opened();
}

void RecordingSetupSheet::opened() {
    model_.refreshAudioRoute();
    // Needs the route refreshed above. The system audio step is never the starting one.
    if (!model_.audioRoute.get().input) {
        step.set(SetupStep::microphone);
    } else {
        step.set(model_.audioCheckReceipt.get() ? SetupStep::transcription : SetupStep::audioCheck);
    }
}

void RecordingSetupSheet::close() {
    if (model_.pendingRecordingID.get()) {
        model_.finishRecordingSetup(false, false);
    } else {
        // The observer then runs closed(), which does the rest.
        model_.showingRecordingSetup.set(false);
    }
}

void RecordingSetupSheet::closed() {
    if (model_.pendingRecordingID.get()) {
        // Closed by the window (another sheet, Escape): the waiting recording goes, unstarted.
        model_.finishRecordingSetup(false, false);
    } else {
        defaults_.set(RecordingChoiceStore::hasSeenSetupKey, true);
    }
    model_.discardCaptureDiagnostic();
}

void RecordingSetupSheet::stepBack() {
    // Without a previous step the sheet stays where it is.
    if (const std::optional<SetupStep> back = previousStep(step.get())) step.set(*back);
}

void RecordingSetupSheet::stepNext() {
    if (const std::optional<SetupStep> next = nextStep(step.get())) step.set(*next);
}

}  // namespace nolt
