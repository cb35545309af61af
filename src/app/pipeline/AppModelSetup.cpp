// The recording setup: leaving it, its capture mode, and the audio check it runs.
#include "app/pipeline/AppModel.h"
#include "app/pipeline/CaptureCheckSession.h"
#include "core/async/Awaitables.h"

namespace nolt {

// Gathers what an audio check needs from this model. The callbacks read the model's state when the
// check calls them, not when this bundle is built, and those that capture `this` require the model
// to outlive the check.
AudioCheck::Services AppModel::audioCheckServices() {
    return {.loop = services_.loop,
            .files = services_.files,
            .defaults = services_.defaults,
            .clock = services_.loop.clock(),
            .temporary = services_.checkFolder,
            .busy = [this] { return activity().meetingWorkBusy(); },
            .refreshRoute =
                [this] {
                    // The route is refreshed before it is read, so the model's own view and the
                    // value handed to the check come from the same moment.
                    refreshAudioRoute();
                    return services_.audioSystem.route();
                },
            .makeSession = [this](const std::filesystem::path& folder) -> std::unique_ptr<AudioCheckSession> {
                // Each session gets a newly constructed meeting ID rather than one from the store,
                // and the capture plan is worked out at the time the session is made.
                std::shared_ptr<AudioCapture> capture = services_.makeCapture({.directory = folder,
                                                                               .meetingID = UUID(),
                                                                               .deviceID = services_.store.deviceID(),
                                                                               .plan = capturePlan()});
                return std::make_unique<CaptureCheckSession>(std::move(capture), services_.workers);
            },
            .makePlayer = [&players = services_.checkPlayers] { return players.make(); },
            .probe = AudioCheckTrackProbe::decoding(services_.audio),
            .fingerprint = [this] { return services_.executableFingerprint; }};
}

void AppModel::finishRecordingSetup(bool startPending, bool rememberChoice) {
    services_.recordingDefaults.set(RecordingChoiceStore::hasSeenSetupKey, true);
    if (rememberChoice) rememberCurrentRecordingChoice(setupCaptureMode.get());
    // Copied before the pending ID is cleared on the next line; otherwise there would be nothing
    // left to start at the end.
    const std::optional<UUID> waiting = pendingRecordingID.get();
    pendingRecordingID.set(std::nullopt);
    recordingSetupError.set(std::nullopt);
    recordingSetupNotice.set(std::nullopt);
    showingRecordingSetup.set(false);
    // Spawned last, once the pending ID, messages and setup view are cleared. With startPending
    // false the waiting meeting merely stops being pending: nothing here deletes it.
    if (startPending && waiting) tasks_.spawn(start(*waiting));
}

void AppModel::changeSetupCaptureMode(MeetingCaptureMode mode) {
    setupCaptureMode.set(mode);
    const std::optional<UUID> waiting = pendingRecordingID.get();
    // The choice made above holds for the setup even when no recording waits, or when the waiting
    // meeting has left the store.
    if (!waiting || !services_.store.meeting(*waiting)) return;
    services_.store.modify(
        *waiting, [mode](Meeting& meeting) { meeting.captureMode = mode; }, MeetingStore::SaveTiming::immediate);
}

Task<void> AppModel::chooseAudioInput(std::string id) {
    // The input stays as it is while the activity locks it or an audio check is running.
    if (activity().audioInputLocked() || audioCheck_.running.get()) co_return;
    // The server may take a moment to apply it: never on the main thread.
    AudioSystem& system = services_.audioSystem;
    // Takes its own copy of the ID because it runs on a worker, while the system object is only
    // referred to.
    auto choose = [&system, id] { return system.setDefaultInput(id); };
    const std::expected<void, AudioError> chosen = co_await runOn(services_.workers, std::move(choose));
    if (!chosen) recordingSetupError.set(chosen.error().message());
    // Runs after a failure too, so the route shown is the one in effect and not the one asked for.
    refreshAudioRoute();
}

Task<void> AppModel::runCaptureDiagnostic() {
    if (diagnosticRunning.get() || audioCheck_.running.get()) co_return;
    if (activity().meetingWorkBusy()) co_return;
    co_await audioCheck_.run();
    // The check's verdict on the receipt wins over what the route's refreshes recalled meanwhile.
    audioCheckReceipt.set(audioCheck_.receipt.get());
}

}  // namespace nolt
