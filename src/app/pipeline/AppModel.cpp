/*
 * Sets the model up and decides what happens between a request to record and the recording itself.
 * refreshAudioRoute() publishes the devices, recordingChoice() builds the current choice from that
 * published route, and requestStart() compares it with the remembered one. The request then either
 * parks the meeting in pendingRecordingID behind the setup sheet or spawns start(). Since
 * recordingChoice() does not ask the sound server itself, the route has to be refreshed before it
 * wherever the devices may have changed.
 */
#include "app/pipeline/AppModel.h"

#include "app/recorder/RecorderCloudCenter.h"
#include "app/recorder/RecorderDevicesCenter.h"

#include "app/pipeline/RecordingStartRule.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "app/writers/CaptureActivity.h"
#include "core/async/LoopOwned.h"

namespace nolt {

std::string_view storedText(RecordingStopIntent intent) {
    switch (intent) {
        case RecordingStopIntent::removeOthers: return "removeOthers";
        case RecordingStopIntent::discard: return "discard";
        case RecordingStopIntent::keep: break;
    }
    // Serves `keep` and any value outside the enumeration. As the switch has no default, a
    // compiler can warn when an enumerator is added.
    return "keep";
}

// `services` is moved into services_ early in the list, so the members after it must be built from
// services_. `imports` is declared before services_ and may still read the parameter.
AppModel::AppModel(Services services)
    : imports(services.imports), services_(std::move(services)),
      ownPrompts_(services_.prompts, services_.localWriters, places),
      busyGate_(
          services_.store.libraryOperation(),
          [this](const std::string& message) { personPrompts->reportLibraryBusy(message); }, services_.log),
      alive_(std::make_shared<AppModel*>(this)),
      titleRequest_(
          {.store = services_.store,
           .occupied = [this] { return activity().meetingWorkBusy(); },
           .setBusy = [this](std::optional<UUID> id) { busyID.set(id); },
           .suggest = [this](UUID id, ModelChoice choice) { return suggestRecordingTitle(id, std::move(choice)); },
           .hasDefaultTitle = &RecordingTitlePresentation::isDefault,
           .alert = *this}),
      audioCheck_(audioCheckServices(), std::nullopt), tasks_(services_.loop) {
    // The jobs that start and stop a capture on the workers hold it too, and one of them may
    // let it go last: it still ends on this thread, where its timers and sources are.
    services_.makeCapture = [make = std::move(services_.makeCapture), &loop = services_.loop](
                                const CaptureRequest& request) { return ownedByLoop(loop, make(request)); };
    personPrompts.set(ownPrompts_);
    speechAnalyzer_ = services_.speechAnalyzer;
    // Without an analyzer from outside the model owns one, so speechAnalyzer_ is never null after
    // construction.
    if (!speechAnalyzer_) {
        ownSpeechAnalyzer_ = std::make_unique<SystemSpeechModel>();
        speechAnalyzer_ = ownSpeechAnalyzer_.get();
    }
    // Read once and used for both the published route and the receipt, so that the two speak of
    // the same devices.
    const AudioRoute route = services_.audioSystem.route();
    audioRoute.set(AudioRouteSnapshot::of(route));
    audioInputs.set(services_.audioSystem.inputs());
    audioCheckReceipt.set(recallReceipt(route));
    rememberRecordingChoice.set(RecordingChoiceStore::isEnabled(services_.recordingDefaults));
    const std::optional<RecordingChoice> remembered = RecordingChoiceStore::load(services_.recordingDefaults);
    setupCaptureMode.set(remembered ? remembered->mode : MeetingCaptureMode::thisComputer);
    observeActiveID();
    // Mirrors the check's own state into the flag that activity() reads; without it a running
    // check would not hold back a recording.
    subscriptions_ += audioCheck_.running.observe([this](bool running) { diagnosticRunning.set(running); });
    subscriptions_ += services_.store.reloadGeneration().observe([this] {
        // Profiles not yet made need no reload, as people() loads them on first use.
        if (people_) people_->reload();
    });
}

PeopleStore& AppModel::people() {
    if (!people_) people_ = std::make_unique<PeopleStore>(services_.files, services_.store.root());
    return *people_;
}

// Drops the token before any member is destroyed, so a weak holder that looks during the teardown
// already finds the model gone.
AppModel::~AppModel() { alive_.reset(); }

void AppModel::observeActiveID() {
    subscriptions_ += activeID.observe([this, recording = false](const std::optional<UUID>& id) mutable {
        // Only a change between some meeting and none is told. Going from one id straight to
        // another leaves `recording` true and tells the listener nothing.
        if (id.has_value() == recording) return;
        recording = id.has_value();
        recordingListener->recordingChanged(recording);
    });
}

void AppModel::countUsage(const UsageMetricEvent& event) { usageCounter->record(event); }

void AppModel::setCapture(std::shared_ptr<AudioCapture> capture) {
    // Captures are to be set through here, so that the CaptureActivity state agrees with capture_.
    capture_ = std::move(capture);
    CaptureActivity::setState(capture_ != nullptr);
}

bool AppModel::refuseWhileLibraryBusy(LibraryBusyAction action) { return busyGate_.refuseWhileLibraryBusy(action); }

// --- Route, receipt and recording choice ---------------------------------------------------

AudioRouteSnapshot AppModel::currentRoute() const { return AudioRouteSnapshot::current(services_.audioSystem); }

std::optional<AudioCheckReceipt> AppModel::recallReceipt(const AudioRoute& route) const {
    return AudioCheckStore::recall(services_.defaults, services_.executableFingerprint, route);
}

void AppModel::refreshAudioRoute() {
    const AudioRoute route = services_.audioSystem.route();
    audioRoute.set(AudioRouteSnapshot::of(route));
    audioInputs.set(services_.audioSystem.inputs());
    audioCheckReceipt.set(recallReceipt(route));
}

void AppModel::setExecutableFingerprint(std::optional<std::string> fingerprint) {
    // Stored first, because refreshAudioRoute() recalls the receipt with this fingerprint.
    services_.executableFingerprint = std::move(fingerprint);
    audioCheck_.fingerprintKnown();
    refreshAudioRoute();
}

void AppModel::markChoiceForReview() { services_.recordingDefaults.set(RecordingChoiceStore::needsReviewKey, true); }

// Clears the receipt in all three places; were the stored one left, the next refreshAudioRoute()
// could publish it again.
void AppModel::forgetAudioCheck() {
    AudioCheckStore::forget(services_.defaults);
    audioCheckReceipt.set(std::nullopt);
    audioCheck_.forgetReceipt();
}

ResolvedSystemAudioEngine AppModel::systemAudioEngine() const {
    return resolve(services_.store.settings().get().device.systemAudioEngine);
}

CapturePlan AppModel::capturePlan() const {
    return CapturePlan::initial(systemAudioEngine(), services_.store.settings().get().device.reduceMicEcho);
}

std::optional<RecordingChoice> AppModel::recordingChoice(MeetingCaptureMode mode) const {
    const AudioRouteSnapshot& route = audioRoute.get();
    // A choice names both devices, so with either missing there is none, whatever the mode.
    if (!route.input || !route.output) return std::nullopt;
    const ResolvedSystemAudioEngine engine = systemAudioEngine();
    const bool outputMonitor = engine == ResolvedSystemAudioEngine::outputMonitor;
    return RecordingChoice{
        .mode = mode,
        .route = {.inputUID = route.input->uid, .outputUID = route.output->uid},
        .engine = engine,
        .reduceEcho = capturePlan().microphone.isVoiceProcessingEngine(),
        .systemAudioAllowed =
            mode == MeetingCaptureMode::thisComputer && outputMonitor && services_.machine.outputMonitorAllowed(),
        .osVersion = services_.machine.osVersion(),
    };
}

void AppModel::rememberCurrentRecordingChoice(MeetingCaptureMode mode) {
    Defaults& defaults = services_.recordingDefaults;
    defaults.set(RecordingChoiceStore::rememberKey, rememberRecordingChoice.get());
    // Turning remembering off also removes the saved choice and its review mark, so that neither
    // returns when it is turned on again.
    if (!rememberRecordingChoice.get()) {
        defaults.remove(RecordingChoiceStore::choiceKey);
        defaults.remove(RecordingChoiceStore::needsReviewKey);
        return;
    }
    // With a device missing nothing is saved, and the choice saved earlier stays.
    if (const std::optional<RecordingChoice> choice = recordingChoice(mode))
        RecordingChoiceStore::save(*choice, defaults);
}

void AppModel::changeRememberRecordingChoice(bool remember, const UUID& meetingID) {
    // Set first, because rememberCurrentRecordingChoice() reads the flag to decide between saving
    // and removing.
    rememberRecordingChoice.set(remember);
    const Meeting* meeting = services_.store.meeting(meetingID);
    rememberCurrentRecordingChoice(meeting ? meeting->captureMode : MeetingCaptureMode::thisComputer);
}

TranscriptionLanguage AppModel::transcriptionLanguage(const UUID& meetingID) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    // The meeting's own language wins; a meeting without one, or no longer in the store, gets this
    // device's.
    if (meeting && meeting->transcriptionLanguage.has_value()) return *meeting->transcriptionLanguage;
    return services_.store.settings().get().device.effectiveLanguage();
}

AppActivity AppModel::activity() const {
    return AppActivity{.activeID = activeID.get(),
                       .startingID = startingID.get(),
                       .stoppingID = stoppingID.get(),
                       .busyID = busyID.get(),
                       .askingID = askingID.get(),
                       .speakerAnalysisID = speakerAnalysisID.get(),
                       .diagnosticRunning = diagnosticRunning.get()};
}

void AppModel::observeActivity(Subscriptions& into, const std::function<void()>& changed) const {
    // Each flag is observed by itself, so one step that clears startingID and sets activeID may
    // call `changed` twice, the first time with the step half done.
    for (const Published<std::optional<UUID>>* id :
         {&activeID, &startingID, &stoppingID, &busyID, &askingID, &speakerAnalysisID}) {
        into += id->observe(changed);
    }
    into += diagnosticRunning.observe(changed);
}

std::optional<UUID> AppModel::recordingUnderWay() const {
    if (activeID.get()) return activeID.get();
    if (startingID.get()) return startingID.get();
    // Covers the gap after requestStart() has spawned the start and before startingID is set.
    return startRequested_;
}

std::optional<UUID> AppModel::startUnderWay() const {
    if (const std::optional<UUID> recording = recordingUnderWay()) return recording;
    // The pending id counts only while the setup shows; one left behind after it closed is not a
    // start under way.
    return showingRecordingSetup.get() ? pendingRecordingID.get() : std::nullopt;
}

void AppModel::requestStart(const UUID& meetingID) {
    // startRequested_ is asked apart from activity(), which does not know of a start that has yet
    // to run. This refusal is silent, whereas the library's below is reported to the person.
    if (activity().busyForNewRecording() || startRequested_) return;
    if (refuseWhileLibraryBusy(LibraryBusyAction::startRecording)) return;
    // Must come before recordingChoice(), or the remembered choice would be compared with devices
    // that may have changed.
    refreshAudioRoute();
    recordingSetupError.set(std::nullopt);
    const Meeting* meeting = services_.store.meeting(meetingID);
    const MeetingCaptureMode mode = meeting ? meeting->captureMode : setupCaptureMode.get();
    setupCaptureMode.set(mode);

    const Defaults& defaults = services_.recordingDefaults;
    RecordingStartRule::Facts facts{
        .microphoneAuthorized = services_.machine.microphoneAuthorized(),
        .rememberOn = RecordingChoiceStore::isEnabled(defaults),
        .needsReview = defaults.get<bool>(RecordingChoiceStore::needsReviewKey).value_or(false),
        .remembered = RecordingChoiceStore::load(defaults),
        .current = recordingChoice(mode),
        .hasSeenSetup = defaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey).value_or(false),
        .hasReceipt = audioCheckReceipt.get().has_value(),
    };
    // Set on both paths, so a notice from an earlier request is cleared when there is none now.
    const std::optional<std::string_view> notice = RecordingStartRule::notice(facts.remembered, facts.current);
    recordingSetupNotice.set(notice ? std::optional<std::string>(*notice) : std::nullopt);

    if (!RecordingStartRule::startsAtOnce(facts)) {
        // The meeting is set before the sheet shows, so that whoever observes the sheet already
        // finds who waits, and startUnderWay() can name it.
        pendingRecordingID.set(meetingID);
        showingRecordingSetup.set(true);
        return;
    }
    rememberCurrentRecordingChoice(mode);
    // Set before the task is spawned, so that a second request in the same turn is refused.
    startRequested_ = meetingID;
    tasks_.spawn(start(meetingID));
}

// --- The live panel's recording choices ----------------------------------------------------

std::string AppModel::liveTranscriptLocale(const std::optional<UUID>& meetingID) const {
    const TranscriptionLanguage language =
        meetingID ? transcriptionLanguage(*meetingID) : services_.store.settings().get().device.effectiveLanguage();
    return language.storageValue();
}

void AppModel::changeLiveCaptureMode(MeetingCaptureMode mode, const UUID& meetingID) {
    // During a recording the published route is left alone, and the choice remembered below is
    // built from it.
    if (!activeID.get()) refreshAudioRoute();
    services_.store.modify(
        meetingID, [&](Meeting& meeting) { meeting.captureMode = mode; }, MeetingStore::SaveTiming::immediate);
    setupCaptureMode.set(mode);
    rememberCurrentRecordingChoice(mode);
    // With no recording the empty activeID also differs from the id, so only the meeting being
    // recorded switches its live side. The mode is saved in either case.
    if (activeID.get() != meetingID) return;
    services_.live.changeCaptureMode(mode, meetingID);
}

}  // namespace nolt
