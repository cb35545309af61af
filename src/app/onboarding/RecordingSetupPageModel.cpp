/*
 * Builds the setup page and its check sheet from the app model's current values, and carries the
 * page's actions back to the model, the settings and the speech preparation. Nothing shown is
 * cached, so each action that needs the page builds it anew and applies the same rules the user
 * saw. Both ways out, press() and close(), stop the check, settle the setup and then call leave(),
 * which discards the check and clears open.
 */
#include "app/onboarding/RecordingSetupPageModel.h"

#include "app/capture/SystemAudioPermissionProbe.h"
#include "app/pipeline/AudioCheck.h"
#include "platform/system/SystemVersion.h"

namespace nolt {

namespace {

// A side without a device keeps its default value in the result.
AudioRoute plainRoute(const AudioRouteSnapshot& route) {
    AudioRoute plain{.server = route.server};
    if (route.input) plain.input = {.id = route.input->uid, .name = route.input->name};
    if (route.output) plain.output = {.id = route.output->uid, .name = route.output->name};
    return plain;
}

}  // namespace

// Members are initialised in the order of their declaration, so open, checkOpen and the references
// exist when check_ receives this object as its host. tasks_ is declared last and so is destroyed
// first, before the members that check_ and the page use.
RecordingSetupPageModel::RecordingSetupPageModel(AppModel& model, MainLoop& loop, Defaults& recordingDefaults,
                                                 SpeechModelPreparation& speech)
    : model_(model), defaults_(recordingDefaults), speech_(speech), check_(model, loop, *this),
      dates_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)), systemName_(SystemVersion::currentName()),
      tasks_(loop) {}

RecordingSetupPage RecordingSetupPageModel::page() const {
    const AudioCheck& check = model_.audioCheck();
    const AudioRouteSnapshot& route = model_.audioRoute.get();
    const bool checkFailed = check.error.get().has_value();
    // Only a stored receipt carries its time: a check of this visit hides it until discarded.
    const SetupReadiness::Verdict verdict = check_.verdict();
    const auto* ready = std::get_if<SetupReadiness::Ready>(&verdict);
    std::optional<std::string> savedCheckAt;
    if (ready && ready->checkedAt) savedCheckAt = dates_.format(*ready->checkedAt);
    // The server counts as present once either default device exists. A server with neither device
    // therefore reads as missing, and the page's "No input" case arises only when there is an
    // output.
    return RecordingSetupPage({.captureMode = model_.setupCaptureMode.get(),
                               .soundServer = route.input.has_value() || route.output.has_value(),
                               .route = route,
                               .report = check.report.get(),
                               .checkFailed = checkFailed,
                               .savedCheckAt = std::move(savedCheckAt),
                               .setupError = model_.recordingSetupError.get(),
                               .pendingRecording = model_.pendingRecordingID.get().has_value(),
                               .recordingBusy = model_.activity().recordingBusy(),
                               .recordingActive = model_.activeID.get().has_value(),
                               .transcription = model_.store().settings().get().device.transcription,
                               .preparation = speech_.whisperPreparation.get(),
                               .preparationStep = speech_.whisperPreparationStep.get()});
}

CaptureDiagnosticPresenter RecordingSetupPageModel::checkSheet() const {
    const AudioCheck& check = model_.audioCheck();
    const AudioRouteSnapshot& route = model_.audioRoute.get();
    CaptureDiagnosticState state{.running = check.running.get(),
                                 .secondsRemaining = check.secondsRemaining.get(),
                                 .checkSeconds = AudioCheck::checkSeconds,
                                 .health = check.health.get(),
                                 .report = check.report.get(),
                                 .error = check.error.get(),
                                 .playingSource = check.playingSource.get(),
                                 .route = plainRoute(route),
                                 .routeAdvice = route.routeAdvice(),
                                 .receipt = model_.audioCheckReceipt.get(),
                                 .meetingBusy = model_.activity().meetingWorkBusy(),
                                 .systemAudioEngine = model_.systemAudioEngine()};
    const auto probe = SystemAudioPermissionProbe::lastResult();
    CaptureDiagnosticFacts facts{.soundServerReachable = route.input.has_value() || route.output.has_value(),
                                 .systemVersion = systemName_};
    // Without an earlier probe the verdict keeps its default value.
    if (probe) facts.probeVerdict = std::string(SystemAudioPermissionProbe::storedText(probe->verdict));
    return CaptureDiagnosticPresenter(std::move(state), model_.setupCaptureMode.get(), std::move(facts));
}

void RecordingSetupPageModel::show() {
    refresh();
    open.set(true);
}

// The rows are rebuilt at the time of the click, so the index is checked against the current list;
// one out of range is ignored.
void RecordingSetupPageModel::chooseEngine(std::size_t index) {
    const std::vector<RecordingSetupPage::EngineRow> rows = page().engineRows();
    // A row already chosen stands for its engine whatever its language: choosing it again keeps them.
    if (index >= rows.size() || rows[index].selected) return;
    // Changes one field in a copy of the full settings, so the others are written back as they
    // were.
    AppSettings settings = model_.store().settings().get();
    settings.device.transcription = rows[index].choice;
    model_.store().setSettings(std::move(settings));
}

void RecordingSetupPageModel::prepareWhisper() {
    // Both questions go to one snapshot, and the button's enabled rule is applied again in case
    // the state changed since it was drawn.
    const RecordingSetupPage shown = page();
    const std::optional<std::string> version = shown.selectedWhisperModel();
    if (!version || !shown.prepareEnabled()) return;
    tasks_.spawn(speech_.prepareWhisper(*version));
}

// Keeps the check's report, unlike leave(). The shared flow's back, next, skip and finish all end
// here.
void RecordingSetupPageModel::closeCheck() {
    checkOpen.set(false);
    refresh();
}

// Done and Not now both pass false and so start nothing; only the start button passes true.
void RecordingSetupPageModel::press(RecordingSetupPage::FooterAction action) {
    stopCheck();
    // Finishing counts recording setup as seen.
    model_.finishRecordingSetup(action == RecordingSetupPage::FooterAction::startRecording, true);
    leave();
}

void RecordingSetupPageModel::close() {
    // After press() has taken the page down, a later close from the window ends here and does not
    // settle the setup twice.
    if (!open.get()) return;
    stopCheck();
    if (model_.pendingRecordingID.get()) {
        model_.finishRecordingSetup(false, false);
    } else {
        defaults_.set(RecordingChoiceStore::hasSeenSetupKey, true);
    }
    leave();
}

void RecordingSetupPageModel::stopCheck() {
    // Must read checkOpen before it is cleared, as an open sheet is what decides whether to stop
    // the check.
    if (checkOpen.get()) model_.stopCaptureDiagnostic();
    checkOpen.set(false);
}

void RecordingSetupPageModel::leave() {
    if (!open.get()) return;
    // Discarded before open changes, so observers of open find the visit's check already gone.
    model_.discardCaptureDiagnostic();
    open.set(false);
}

}  // namespace nolt
