/*
 * Runs the first-run buttons by sending events to the onboarding controller, which owns the stage.
 * Finishing is decideAILater behind one check: a failed private AI setup holds it back.
 */
#include "app/onboarding/FirstRun.h"

#include "app/pipeline/RecordingChoice.h"

namespace nolt {

// flow_ is built from services_.model, so services_ must stay declared before flow_.
FirstRun::FirstRun(Services services, MainLoop& loop)
    : services_(std::move(services)), flow_(services_.model, loop, *this) {}

void FirstRun::openDemo() {
    const std::optional<UUID> demo = services_.onboarding.openDemo();
    if (demo) services_.opener.openMeeting(*demo);
}

void FirstRun::leaveSetup() {
    services_.defaults.set(RecordingChoiceStore::hasSeenSetupKey, true);
    services_.model.rememberCurrentRecordingChoice(services_.model.setupCaptureMode.get());
    services_.model.discardCaptureDiagnostic();
}

void FirstRun::skipSetup() {
    leaveSetup();
    services_.onboarding.send({OnboardingFlow::Event::Kind::skip});
}

void FirstRun::finishSetup() {
    // Only the failed phase blocks; with no runner, or in another phase, the flow ends.
    const bool failed =
        services_.privateSetup && services_.privateSetup->phase.get().kind == PrivateAISetupRunner::Phase::Case::failed;
    if (failed) {
        services_.model.recordingSetupError.set(std::string(privateSetupFailed));
        return;
    }
    decideAILater();
}

void FirstRun::decideAILater() {
    Published<std::optional<std::string>>& error = services_.model.recordingSetupError;
    // Clears only the message finishSetup put there; another setup error stays.
    if (error.get() == privateSetupFailed) error.set(std::nullopt);
    leaveSetup();
    services_.onboarding.send({OnboardingFlow::Event::Kind::finishSetup});
}

}  // namespace nolt
