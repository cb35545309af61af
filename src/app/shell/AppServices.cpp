/*
 * Builds the running app's object graph in one constructor, then ties the knots that construction
 * order leaves open. References flow forward through the members: the platform layers into the AI
 * client and the engines, the engines into the store, the store into the model core, and the model
 * into retention, budget, speaker finding and the shell. Links that point backwards, and centers
 * wanted only on demand, are set afterwards by installHooks as hooks and makers. At the end of a
 * run, prepareForSessionEnd secures a recording in progress and saveBeforeExit writes what is
 * pending and clears the audio check's recordings.
 */
#include "app/shell/AppServices.h"

#include "app/calendar/CalendarCenterProduction.h"
#include "app/recorder/RecorderCloudCenter.h"
#include "app/recorder/RecorderDevicesCenter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <thread>

#include "app/capture/AudioCheckFolder.h"
#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/CaptureSources.h"
#include "app/guards/UnsavedAtQuit.h"
#include "app/nudges/CallNudgeController.h"
#include "app/nudges/MeetingNudgeNotifier.h"
#include "app/pipeline/ProductionCapture.h"
#include "core/async/Awaitables.h"
#include "core/files/RunningProgram.h"
#include "platform/dnssd/AvahiAdvertiser.h"

namespace nolt {

namespace {

// The name this computer goes by on the network, which paired recorders show; empty when the
// system gives none.
std::string computerName() {
    // The buffer starts zeroed and gethostname is told of 255 of its 256 bytes, so the last byte
    // stays zero and the name is terminated even when the system cuts a long one short without
    // ending it.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// A given folder wins and the running program is then not looked up. Otherwise a program at
// /usr/bin/nolt gives /usr/bin, and the path is empty when the executable cannot be found.
std::filesystem::path programFolderOf(FileSystem& files, const std::optional<std::filesystem::path>& given) {
    if (given) return *given;
    const std::optional<std::filesystem::path> executable = runningProgram(files);
    return executable ? executable->parent_path() : std::filesystem::path();
}

// Capture starts and stops, level measurement, hashing and recognition run here side by side.
unsigned workerThreads() { return std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u); }

}  // namespace

// Members initialize in the order the class declares them, not in the order written here, so
// moving a declaration can hand a part something that does not exist yet. The exceptions are
// references bound early and used later, such as the engines' `engineWorkers_` and the engine
// settings' store. Each pool gets half the hardware threads, held between 2 and 4: 6 threads give
// 3, 16 give 4, and an unknown count, reported as 0, gives 2. With the program in /usr/bin, the
// benchmark samples are looked for in /usr/share/nolt/speech-benchmark.
AppServices::AppServices(Platform platform, Options options)
    : platform_(platform), options_(std::move(options)),
      libraryFolder_(options_.library.value_or(MeetingRepository::defaultRoot())),
      programFolder_(programFolderOf(platform_.files, options_.programFolder)), keys_(*platform_.devices.keychain),
      machineFacts_(*platform_.devices.sound, keys_), workers_(workerThreads(), "app.nolt.Nolt.work"),
      endpoints_(ProviderEndpoints::fromEnvironment(std::getenv)),
      ai_(*platform_.devices.http, keys_, platform_.files, platform_.log, AIClient::Options{.endpoints = endpoints_}),
      // Bound before it is made: the engines submit nothing while they are being constructed.
      engines_({.loop = platform_.loop,
                .workers = engineWorkers_,
                .files = platform_.files,
                .audio = *platform_.devices.audio,
                .http = *platform_.devices.http,
                .log = platform_.log,
                .recognizer = *platform_.devices.recognizer,
                .neuralSpeech = *platform_.devices.neuralSpeech,
                .settings = engineSettings_,
                .ownLiveEngines = platform_.devices.liveEngines.get()},
               {.libraryFolder = libraryFolder_,
                .helper = EmbeddedLlamaRuntime::locateHelper(platform_.files, programFolder_),
                .recommendations =
                    options_.recommendations.value_or(ModelRecommendations::current(platform_.files, programFolder_)),
                .hardware = HardwareProfile::current(platform_.files),
                .modelSite = endpoints_.modelSite,
                .ollamaBase = endpoints_.ollama}),
      engineWorkers_(workerThreads(), "app.nolt.Nolt.engines"), aiService_(ai_),
      store_({.loop = platform_.loop,
              .workers = workers_,
              .files = platform_.files,
              .trash = platform_.trash,
              .audio = *platform_.devices.audio,
              .log = platform_.log,
              .engines = engines_},
             libraryFolder_),
      consent_(platform_.files, libraryFolder_), playback_(platform_.loop, *platform_.devices.player),
      captureImporter_({.store = store_,
                        .files = platform_.files,
                        .audio = *platform_.devices.audio,
                        .workers = workers_,
                        .log = platform_.log,
                        .photos = *platform_.devices.photos,
                        .clock = platform_.loop.clock(),
                        .locale = {}}),
      panels_(platform_.devices.chooser ? FilePanels(platform_.prompts, *platform_.devices.chooser, &platform_.defaults)
                                        : FilePanels(platform_.prompts, &platform_.defaults)),
      imports_({.loop = platform_.loop,
                .store = store_,
                .files = platform_.files,
                .audio = *platform_.devices.audio,
                .workers = workers_,
                .panels = panels_,
                .captureImporter = &captureImporter_}),
      liveTranscript_(
          {.loop = platform_.loop, .defaults = platform_.defaults, .engines = engines_, .configuration = {}}),
      liveSpeakers_({.loop = platform_.loop, .defaults = platform_.defaults, .files = platform_.files}),
      core_(coreNeeds()), retention_({.loop = platform_.loop,
                                      .workers = workers_,
                                      .store = store_,
                                      .files = platform_.files,
                                      .model = core_.model,
                                      .prompts = platform_.prompts,
                                      .alert = core_.model}),
      budget_({.store = store_, .model = core_.model, .clock = platform_.loop.clock()}),
      fileWatch_(platform_.loop, workers_, platform_.files, store_), speakers_({.loop = platform_.loop,
                                                                                .store = store_,
                                                                                .recordingFiles = fileWatch_,
                                                                                .audio = *platform_.devices.audio,
                                                                                .model = core_.model}),
      // The speech model is downloaded on first use and kept loaded.
      speechModels_({.loop = platform_.loop, .transcriber = engines_.neuralSpeech(), .meetingWork = core_.model}),
      // The build puts the sample meetings beside the program's folder.
      speechBenchmark_({.loop = platform_.loop,
                        .files = platform_.files,
                        .ai = aiService_,
                        .samples = programFolder_.parent_path() / "share" / "nolt" / "speech-benchmark",
                        .meetingWork = core_.model}),
      setupActions_(engines_.ollamaRuntime(), engines_.builtInWriter(), engines_.neuralSpeech(),
                    core_.model.speechAnalyzer()),
      setupRunner_(platform_.loop, setupActions_),
      aiSetup_({.loop = platform_.loop,
                .store = store_,
                .keys = keys_,
                .validator = APIKeyValidator(*platform_.devices.http, APIKeyState::answerSeconds, endpoints_),
                .engines = engines_,
                .runner = &setupRunner_,
                .health = healthSources_,
                .vettedOllamaTags = engines_.vettedOllamaTags()}),
      assistantRequests_({.loop = platform_.loop,
                          .workers = workers_,
                          .store = store_,
                          .files = platform_.files,
                          .log = platform_.log}),
      notesReadyHook_(platform_.loop, platform_.defaults, platform_.files, platform_.log),
      shell_({.loop = platform_.loop, .model = core_.model, .links = links(), .recordingDefaults = platform_.defaults}),
      intents_(platform_.loop, {.model = core_.model,
                                .store = store_,
                                .drafts = shell_,
                                .files = platform_.files,
                                .window = platform_.window,
                                .gists = gists_,
                                .workers = workers_}),
      tasks_(platform_.loop) {
    // The body runs once all members exist, so the engines can be linked into the AI client, which
    // had to be made before them.
    engines_.install(ai_);
    installHooks();
    // The model starts with no fingerprint and gets it when this task ends. `tasks_` is the last
    // member and so the first to be destroyed, while the pool and the model that the task uses
    // still stand.
    tasks_.spawn(readExecutableFingerprint());
}

AppServices::~AppServices() = default;

// The get() is called for its effect: the first one runs the maker set in installHooks, which also
// fills `calendarCenter_`. The pointer is null until then, so it must not be read without going
// through here. The nudges own the center; this class only keeps its concrete type at hand.
CalendarCenter& AppServices::calendar() {
    nudges().calendar.get();
    return *calendarCenter_;
}

// Runs inside the constructor, as the initializer of `core_`, so it may use only members declared
// before `core_`. Retention, the budget, the shell and the others declared after it do not exist
// yet; what the model needs of those has to reach it later through a hook. The one set of defaults
// serves both as the recording defaults and as the standard ones.
AppModelCore::Needs AppServices::coreNeeds() {
    AudioSystem& sound = *platform_.devices.sound;
    return {
        .loop = platform_.loop,
        .store = store_,
        .ai = aiService_,
        .workers = workers_,
        .files = platform_.files,
        .audio = *platform_.devices.audio,
        .sound = sound,
        .recordingDefaults = platform_.defaults,
        .defaults = platform_.defaults,
        .prompts = platform_.prompts,
        .log = platform_.log,
        .imports = imports_,
        .transcript = liveTranscript_,
        .speakers = liveSpeakers_,
        // The call track records every other application's playback; no microphone of its own
        // is chosen yet: the default input.
        .makeCapture = ProductionCapture::factory(
            sound, platform_.log, platform_.files, *platform_.devices.audio, platform_.loop.clock(),
            {.callApplication = CaptureSources::everyOtherApplication()}, options_.appVersion),
        .executableFingerprint = std::nullopt,
        .machine = machineFacts_,
        .localWriters = engines_,
        .vettedOllamaTags = engines_.vettedOllamaTags(),
        .checkFolder = AudioCheckFolder::temporaryFolder(),
        .checkPlayers = *platform_.devices.players,
        .window = platform_.window,
        .savedAudio = savedAudio_,
    };
}

void AppServices::activeChanged(bool active) {
    if (active) {
        assistantRequests_.activated();
    } else {
        store_.flushPendingSaves();
    }
}

// Flushing the journal comes first, since it is what preserves the recording if the session ends
// early. With no capture there is nothing to flush. The recording itself is not stopped here; that
// is left to the caller.
void AppServices::prepareForSessionEnd() {
    if (core_.model.capture()) core_.model.capture()->flushJournal();
    liveTranscript_.endWithoutDrain();
}

// The flush must come before the unsaved entries are gathered: gathered earlier, they could name
// meetings that the flush was about to save.
void AppServices::saveBeforeExit() {
    store_.flushPendingSaves();
    // What is still not saved is lost with the process. The diagnostic log names no meeting, so
    // each goes to the error output, which the session's journal keeps.
    for (const UnsavedAtQuit::Entry& unsaved : UnsavedAtQuit::entries(store_)) {
        // The line goes through "%s" and is not the format itself, so a percent sign in it, as in
        // "100% done", is printed as it is.
        std::fprintf(stderr, "%s\n", UnsavedAtQuit::logLine(unsaved).c_str());
    }
    // No audio check outlives the app: its test recordings go with it, this app's own first, whose
    // lock the sweep would respect.
    core_.model.removeAudioCheckRecordings();
    AudioCheckFolder::removeLeftovers(platform_.files, AudioCheckFolder::temporaryFolder());
}

// Hashing the executable means reading all of it, so that part goes to the pool and the coroutine
// waits without holding up the main loop. A failed read, which gives none, is passed on to the
// model like any other result.
Task<void> AppServices::readExecutableFingerprint() {
    // The job captures the file system alone and not `this`, so nothing else of the services is
    // touched from the worker thread.
    auto read = [&files = platform_.files] { return AudioCheckStore::currentExecutableFingerprint(files); };
    std::optional<std::string> fingerprint = co_await runOn(workers_, std::move(read));
    core_.model.setExecutableFingerprint(std::move(fingerprint));
}

// The answer holds for the moment of the call: the hooks that AppModelHooks::install sets count
// only once it has run, so this is best asked after the composition has finished its wiring.
NotBuiltList AppServices::notBuilt() const {
    NotBuiltList list;
    const AppModel& model = core_.model;
    // The meeting's life: every hook the model keeps while it records, processes and writes.
    list.hook("AppModel.personPrompts", model.personPrompts, "writers/");
    list.hook("AppModel.places", model.places, "settings/");
    list.hook("AppModel.notesReady", model.notesReady, "assistant/");
    list.hook("AppModel.recordingListener", model.recordingListener, "feedback/");
    list.hook("AppModel.consentAfterStop", model.consentAfterStop, "guards/");
    list.hook("AppModel.retentionAfterNotes", model.retentionAfterNotes, "cost/");
    list.hook("AppModel.notesReview", model.notesReview, "review/");
    list.hook("AppModel.budgetCheck", model.budgetCheck, "cost/");
    list.hook("AppModel.usageCounter", model.usageCounter, "shell/");
    // Adds an entry only for a service that has no maker. The calls below ask hasMaker() and never
    // get(), because get() would make the service, and taking stock must not start recorder
    // centers or call detection.
    auto service = [&list](std::string_view name, bool made, std::string_view area) {
        if (!made) list.add(NotBuiltList::Kind::service, name, area);
    };
    service("AppModel.libraryAsk", model.libraryAsk.hasMaker(), "ask/");
    service("AppModel.recorderDevices", model.recorderDevices.hasMaker(), "recorder/");
    service("AppModel.recorderCloud", model.recorderCloud.hasMaker(), "recorder/");
    service("MeetingNudges.nudgeNotifier", core_.nudgeParts.nudges.nudgeNotifier.hasMaker(), "nudges/");
    service("MeetingNudges.calendar", core_.nudgeParts.nudges.calendar.hasMaker(), "calendar/");
    service("MeetingNudges.callNudges", core_.nudgeParts.nudges.callNudges.hasMaker(), "nudges/");
    return list;
}

// The makers below run at first use, not here, so they may reach members declared after `core_`,
// such as `cloudHandoff_`. They capture `this` and are held by parts of `core_`, which is itself a
// member; this is one reason the services can be neither copied nor assigned.
void AppServices::installHooks() {
    core_.model.recorderDevices.setMaker([this] {
        auto center = std::make_unique<RecorderDevicesCenter>(
            RecorderDevicesCenter::Services{.loop = platform_.loop,
                                            .files = platform_.files,
                                            .keys = *platform_.devices.keychain,
                                            .libraryRoot = libraryFolder_,
                                            .hostName = computerName(),
                                            .advertiser = std::make_unique<AvahiAdvertiser>()});
        // Both recorder centers get the same `receivedCaptures_`, so a capture ends up in the same
        // library and import center whether it came from a device or through the cloud.
        center->library.set(receivedCaptures_);
        // A paired recorder gets the cloud key on its connections while cloud handoff is on.
        center->cloudHandoff.set(cloudHandoff_);
        return center;
    });
    core_.model.recorderCloud.setMaker([this] {
        auto center =
            std::make_unique<RecorderCloudCenter>(RecorderCloudCenter::Services{.loop = platform_.loop,
                                                                                .files = platform_.files,
                                                                                .keys = *platform_.devices.keychain,
                                                                                .libraryRoot = libraryFolder_,
                                                                                .panels = panels_});
        center->library.set(receivedCaptures_);
        return center;
    });
    // The nudges know the calendar only as a NudgeCalendar, while calendar() has to return the
    // full CalendarCenter. The maker therefore builds the concrete type and lets it convert on
    // return.
    nudges().calendar.setMaker([this]() -> std::unique_ptr<NudgeCalendar> {
        std::unique_ptr<CalendarCenter> center = makeProductionCalendarCenter(
            {.loop = platform_.loop,
             .files = platform_.files,
             .log = platform_.log,
             .libraryRoot = libraryFolder_,
             .usage = core_.model.usageCounter,
             .window = platform_.window},
            {.workers = workers_, .files = platform_.files, .defaults = platform_.defaults, .panels = panels_},
            {.http = *platform_.devices.http,
             .keys = *platform_.devices.keychain,
             .desktop = *platform_.devices.desktop,
             .variable = std::getenv});
        // Noted before the return, which gives ownership to the nudges; from then on this pointer
        // only observes.
        calendarCenter_ = center.get();
        return center;
    });
    // The recorder import is made before `core_`, and the calendar it asks lives in `core_`'s
    // nudges, so the two are joined here and not in its constructor.
    captureImporter_.calendar.set(captureCalendar_);
    // Closes a circle: the model takes the import center when it is made, and the import center
    // needs the model to process what it brings in. One direction goes through the constructor,
    // the other through this hook.
    imports_.processor.set(core_.model);
    installNudgeMakers();
}

// Separate from the other makers but part of the same step: installHooks calls it last, and
// notBuilt looks for both makers set here.
void AppServices::installNudgeMakers() {
    nudges().nudgeNotifier.setMaker([this]() -> std::unique_ptr<NudgeNotifier> {
        // Without a desktop notifier the maker gives null. The maker itself is set all the same,
        // so notBuilt does not list the nudge notifier in that case.
        if (!platform_.devices.notifier) return nullptr;
        return std::make_unique<MeetingNudgeNotifier>(platform_.loop, *platform_.devices.notifier, platform_.log);
    });
    // The sound server is watched only once the nudges ask for call detection. The process id
    // passed along identifies this app among the programs that use the sound server.
    nudges().callNudges.setMaker([this] {
        return std::make_unique<CallNudgeController>(
            platform_.loop, std::make_unique<SoundServerCallActivitySource>(*platform_.devices.sound, ::getpid()),
            platform_.log);
    });
}

}  // namespace nolt
