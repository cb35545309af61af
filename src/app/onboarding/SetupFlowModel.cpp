/*
 * Builds the setup flow and the audio check step from the app model's current values, and passes
 * the user's choices on to the host or the app model. Both take their verdict from verdict(), so
 * two built from the same state agree on whether recording is ready. No published value is cached:
 * each call reads the model and the host afresh.
 */
#include "app/onboarding/SetupFlowModel.h"

namespace nolt {

SetupFlowModel::SetupFlowModel(AppModel& model, MainLoop& loop, Host& host)
    : model_(model), host_(host), dates_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)), tasks_(loop) {}

SetupReadiness::Verdict SetupFlowModel::verdict() const {
    const AudioCheck& check = model_.audioCheck();
    // Only the presence of an error is passed on, not its text. The fingerprint is optional: until
    // the model has it, a stored receipt cannot count, and without a report or an error the
    // verdict is NotChecked.
    return SetupReadiness::verdict(check.report.get(), check.error.get().has_value(), model_.audioCheckReceipt.get(),
                                   model_.executableFingerprint(), model_.audioRoute.get().identity(),
                                   model_.setupCaptureMode.get());
}

namespace {

// The engines that run here are named for what they are on this computer, not by their stored names.
std::string engineName(const ModelChoice& choice) {
    // Worded to follow "Transcription uses" in SetupFlow::transcriptionLine(); other engines
    // appear under their provider's id.
    if (choice.provider().isLocalSpeech()) return "the on-device recognizer on this computer";
    return std::string(choice.provider().id());
}

}  // namespace

SetupFlow SetupFlowModel::flow() const {
    const AudioRouteSnapshot& route = model_.audioRoute.get();
    return SetupFlow({.step = host_.shownStep(),
                      .canGoBackFromFirst = host_.canGoBackFromFirst(),
                      .pendingRecording = host_.pendingRecording(),
                      .captureMode = model_.setupCaptureMode.get(),
                      .diagnosticRunning = model_.diagnosticRunning.get(),
                      .error = model_.recordingSetupError.get(),
                      .notice = model_.recordingSetupNotice.get(),
                      .soundServer = route.input.has_value() || route.output.has_value(),
                      .route = route,
                      .verdict = verdict(),
                      .transcriptionEngine = engineName(model_.store().settings().get().device.transcription)});
}

AudioCheckStep SetupFlowModel::check() const {
    const AudioCheck& check = model_.audioCheck();
    // Kept in a named variable because `ready` points into it. Only a verdict taken from a stored
    // receipt carries checkedAt, so a check that just ran leaves the time's text empty.
    const SetupReadiness::Verdict shown = verdict();
    const auto* ready = std::get_if<SetupReadiness::Ready>(&shown);
    return AudioCheckStep(
        {.mode = model_.setupCaptureMode.get(),
         .running = check.running.get(),
         .secondsRemaining = check.secondsRemaining.get(),
         .report = check.report.get(),
         .error = check.error.get(),
         .playingSource = check.playingSource.get(),
         .verdict = shown,
         .checkedAtText = ready && ready->checkedAt ? dates_.format(*ready->checkedAt) : std::string(),
         .meetingBusy = model_.activity().meetingWorkBusy()});
}

void SetupFlowModel::press(SetupFlow::Action action) {
    switch (action) {
        case SetupFlow::Action::next: host_.stepNext(); return;
        case SetupFlow::Action::finishNow: host_.finishFlow(false); return;
        case SetupFlow::Action::finishStart: host_.finishFlow(true); return;
    }
}

// Searched on each call, since both the list and the default input can change. None when there is
// no default input or when it is not in the list.
std::optional<std::size_t> SetupFlowModel::chosenInput() const {
    const std::optional<AudioRouteSnapshot::Device>& current = model_.audioRoute.get().input;
    const std::vector<AudioDevice>& listed = inputs();
    for (std::size_t index = 0; current && index < listed.size(); ++index) {
        if (listed[index].id == current->uid) return index;
    }
    return std::nullopt;
}

void SetupFlowModel::chooseInput(std::size_t index) {
    // The range test comes first, so that inputs()[index] below is valid. Picking the present
    // default again does nothing; when chosenInput() is none it equals no index, and any listed
    // input can be chosen.
    if (index >= inputs().size() || index == chosenInput() || !canChooseInput()) return;
    tasks_.spawn(model_.chooseAudioInput(inputs()[index].id));
}

// Nothing is returned: the outcome is read back through check() and verdict() from the model's
// published values.
void SetupFlowModel::runCheck() { tasks_.spawn(model_.runCaptureDiagnostic()); }

}  // namespace nolt
