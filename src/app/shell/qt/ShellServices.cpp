#include "app/shell/qt/ShellServices.h"

#include <QUrl>

#include <cstdlib>

#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/OllamaSetupFacade.h"
#include "app/assistant/AssistantSetupModel.h"
#include "app/assistant/qt/AssistantSettingsFacade.h"
#include "app/assistant/qt/AssistantSetupFacade.h"
#include "app/assistant/qt/NotesReadyHookFacade.h"
#include "app/calendar/qt/CalendarsSectionFacade.h"
#include "app/recorder/qt/RecorderCloudFacade.h"
#include "app/recorder/qt/RecorderDevicesFacade.h"
#include "app/cost/qt/StorageFacade.h"
#include "app/onboarding/RecordingSetupPageModel.h"
#include "app/onboarding/qt/RecordingSetupPageFacade.h"
#include "app/base/PromptCenter.h"
#include "app/guards/MeetingConsentActions.h"
#include "app/guards/qt/ConsentSettingsFacade.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/live/LiveTranscriptController.h"
#include "app/live/qt/LiveSpeakerControlsFacade.h"
#include "app/nudges/qt/CallDetectionFacade.h"
#include "app/pipeline/AppModel.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/settings/NoltLinks.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/SettingsTab.h"
#include "app/settings/UpdateSettings.h"
#include "app/settings/UsageMetrics.h"
#include "app/settings/qt/CostSettingsFacade.h"
#include "app/settings/qt/HelpSettingsFacade.h"
#include "app/settings/qt/PrivacySettingsFacade.h"
#include "app/settings/qt/RecordingSettingsFacade.h"
#include "app/settings/qt/RetentionSettingsFacade.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/settings/qt/TemplateSettingsFacade.h"
#include "app/speech/qt/SpellingHelperRowFacade.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/FeedUpdater.h"
#include "app/updates/InstallFolder.h"
#include "app/updates/AppPlacement.h"
#include "app/shell/ShellModel.h"
#include "app/shell/SystemSearchIndexer.h"
#include "app/shell/SystemSearchProvider.h"
#include "app/updates/UpdateInstallStep.h"
#include "app/shell/qt/BrandIcon.h"
#include "app/shell/qt/CommandsFacade.h"
#include "app/shell/qt/TrayController.h"
#include "app/updates/qt/UpdateSettingsFacade.h"
#include "app/writers/qt/PrivateAIModelsFacade.h"
#include "app/store/LibrarySearchService.h"
#include "app/store/MeetingStore.h"
#include "core/files/HomeFolder.h"
#include "core/files/RunningProgram.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "core/storage/LibraryReader.h"
#include "core/text/Locales.h"
#include "platform/desktop/Desktop.h"
#include "platform/search/DesktopSearch.h"
#include "platform/system/SystemVersion.h"
#include "platform/tray/qt/Tray.h"

namespace nolt {

namespace {

std::unique_ptr<AppUpdater> makeUpdater(const ShellServices::Needs& needs) {
    const UpdateSettings settings = UpdateSettings::read(needs.defaults);
    const UpdateAvailability availability = UpdateAvailability::of(settings);
    std::unique_ptr<UpdateFramework> framework;
    if (availability.isOn()) {
        // Only a folder the person owns is replaced; elsewhere (a package under /usr, a shared
        // folder) nothing downloads in the background, a chosen update is downloaded, and the
        // install step says where it is.
        FeedUpdater::Install install;
        std::function<void()> relaunch = needs.quit;
        const std::optional<std::filesystem::path> folder = InstallFolder::replaceableRunningCopy(needs.files);
        if (folder && needs.workers && needs.quitAndStart) {
            install = UpdateInstallStep::inPlace(*needs.workers, needs.files, needs.trash, *folder);
            relaunch = [start = needs.quitAndStart, program = *folder / InstallFolder::program] { start(program); };
        }
        framework = std::make_unique<FeedUpdater>(
            needs.loop, needs.transport, needs.files, needs.defaults, needs.prompts,
            FeedUpdater::Config{.feedURL = settings.feedURL,
                                .publicKey = settings.publicKey,
                                .currentVersion = needs.version.toStdString(),
                                .currentBuild = needs.build.toStdString(),
                                .stagingFolder = needs.updateStaging,
                                .install = std::move(install),
                                .relaunch = std::move(relaunch)});
    }
    AppModel* model = needs.model;
    MeetingStore* store = needs.store;
    return std::make_unique<AppUpdater>(
        AppUpdater::Services{needs.loop, needs.defaults, needs.prompts,
                             [model] { return model ? model->updateActivity() : UpdateActivity{}; },
                             [store] {
                                 if (store) store->flushPendingSaves();
                             },
                             UpdateSettings::hostOf(settings.feedURL)},
        availability, std::move(framework));
}

// The major number of this system's version ("12" of "12.0.0").
int systemMajorVersion() {
    const std::string version = SystemVersion::current();
    int major = 0;
    for (char digit : version) {
        if (digit < '0' || digit > '9') break;
        major = major * 10 + (digit - '0');
    }
    return major;
}

}  // namespace

ShellServices::ShellServices(Needs needs) : needs_(std::move(needs)) {
    updater_ = makeUpdater(needs_);
    ShellModel& shell = needs_.shell;
    AppModel* model = needs_.model;
    usage_ = std::make_unique<UsageMetrics>(
        needs_.loop, needs_.defaults, needs_.transport,
        UsageMetrics::Build{.version = needs_.version.toStdString(),
                            .build = needs_.build.toStdString(),
                            .osMajor = systemMajorVersion()},
        Locales::forDates());
    if (model) model->recordMetric = [this](const UsageMetricEvent& event) { usage_->record(event); };

    updates_ = std::make_unique<UpdateSettingsFacade>(*updater_, needs_.loop.clock(), needs_.version, needs_.build,
                                                      QString::fromStdString(Locales::current()));
    // The privacy page opens only when the person clicks its link.
    // Whether the browser could be started is not reported.
    auto openLink = [&desktop = needs_.desktop](const QString& link) { (void)desktop.open(link.toStdString()); };
    privacy_ = std::make_unique<PrivacySettingsFacade>(*usage_, openLink);
    if (needs_.aiSetup) {
        aiSetup_ = std::make_unique<AISetupFacade>(
            *needs_.aiSetup,
            AISetupFacade::Hooks{.copyText =
                                     [this](const QString& text) {
                                         if (needs_.copyText) needs_.copyText(text.toStdString());
                                     },
                                 .openLink = openLink,
                                 .openSettings = [this](const QString& tab) { settings_->openTab(tab); }},
            model ? &model->speechAnalyzer() : nullptr);
    }
    if (model && needs_.speechModels) {
        recordingSetup_ =
            std::make_unique<RecordingSetupPageModel>(*model, needs_.loop, needs_.defaults, *needs_.speechModels);
        recordingSetupFace_ = std::make_unique<RecordingSetupPageFacade>(*recordingSetup_);
    }
    if (needs_.store) {
        settingsDraft_ = std::make_unique<SettingsDraft>(*needs_.store);
        templateSettings_ = std::make_unique<TemplateSettingsFacade>(
            *settingsDraft_, QString::fromStdString(Locales::current()),
            openLink);
    }
    if (settingsDraft_ && needs_.consentPreferences) {
        consentSettings_ = std::make_unique<ConsentSettingsFacade>(*needs_.consentPreferences, settingsDraft_->draft(),
                                                                   QStringLiteral(NOLT_WEBSITE_HOST), openLink);
    }
    if (settingsDraft_ && needs_.ollama) {
        ollamaSetup_ = std::make_unique<OllamaSetupFacade>(
            needs_.loop, *needs_.ollama,
            OllamaSetupFacade::Hooks{
                .openLink = openLink,
                .editDraft = [&draft = *settingsDraft_](const std::function<void(AppSettings&)>& change) { draft.edit(change); },
                .installedAt = needs_.ollamaInstalledAt,
                .address = QString::fromStdString(needs_.ollama->baseURL())});
    }
    if (needs_.retention && needs_.store && needs_.workers) {
        storage_ = std::make_unique<StorageFacade>(StorageFacade::Services{
            .loop = needs_.loop,
            .workers = *needs_.workers,
            .files = needs_.files,
            .store = *needs_.store,
            .retention = *needs_.retention,
            .reveal = [&desktop = needs_.desktop](const std::filesystem::path& folder) { desktop.reveal(folder); }});
    }
    if (needs_.store && needs_.modelStore && needs_.recommendations) {
        privateModels_ = std::make_unique<PrivateAIModelsFacade>(PrivateAIModelsFacade::Services{
            .models = *needs_.modelStore,
            .recommendations = *needs_.recommendations,
            .store = *needs_.store,
            .reveal = [&desktop = needs_.desktop](const std::filesystem::path& folder) { desktop.reveal(folder); }});
    }
    if (settingsDraft_ && needs_.budget) {
        cost_ = std::make_unique<CostSettingsFacade>(*settingsDraft_, *needs_.store, *needs_.budget);
    }
    if (settingsDraft_ && needs_.retention) {
        retention_ = std::make_unique<RetentionSettingsFacade>(*settingsDraft_, *needs_.store, needs_.loop.clock());
    }
    if (settingsDraft_ && model) {
        recordingSettings_ =
            std::make_unique<RecordingSettingsFacade>(*settingsDraft_, QString::fromStdString(Locales::current()));
    }
    if (settingsDraft_ && model && needs_.speechModels && needs_.speechModelPresent) makeSpellingHelpers(*model);
    if (model && needs_.speechBenchmark && needs_.library) {
        OnboardingController& onboarding = needs_.library->onboarding;
        helpSettings_ = std::make_unique<HelpSettingsFacade>(
            needs_.loop, *needs_.speechBenchmark, *model,
            HelpSettingsFacade::Hooks{
                .revealLogs = needs_.revealLogs,
                .restartWelcome = [this, &onboarding] {
                    onboarding.send({OnboardingFlow::Event::Kind::restart});
                    needs_.activate();
                },
                .openDemo = [this] {
                    needs_.activate();
                    openDemo();
                }});
    }
    if (needs_.store && needs_.assistantRequests && needs_.workers) {
        const std::optional<std::filesystem::path> program = runningProgram(needs_.files);
        assistantSetup_ = std::make_unique<AssistantSetupModel>(AssistantSetupModel::Needs{
            .loop = needs_.loop,
            .workers = *needs_.workers,
            .files = needs_.files,
            .libraryRoot = needs_.store->root(),
            .programFolder = program ? program->parent_path() : std::filesystem::path(),
            .home = homeFolder(),
            .copyText = needs_.copyText});
        assistantSetupFace_ = std::make_unique<AssistantSetupFacade>(
            needs_.loop, *assistantSetup_, *needs_.assistantRequests, *needs_.store, needs_.search,
            [this](const QString& path) { needs_.desktop.reveal(path.toStdString()); });
        if (needs_.notesReadyHook) {
            notesReadyHookFace_ = std::make_unique<NotesReadyHookFacade>(
                *needs_.notesReadyHook, needs_.loop, [this](const QString& folder) {
                    needs_.desktop.open(QUrl::fromLocalFile(folder).toString().toStdString());
                });
        }
        assistantSettings_ = std::make_unique<AssistantSettingsFacade>(*needs_.assistantRequests, *needs_.store,
                                                                       *assistantSetupFace_, notesReadyHookFace_.get());
    }
    if (needs_.liveSpeakers && needs_.liveTranscript) {
        liveSpeakers_ = std::make_unique<LiveSpeakerControlsFacade>(*needs_.liveSpeakers,
                                                                    needs_.liveTranscript->makesEngine("auto"));
    }
    if (needs_.calendar) calendars_ = std::make_unique<CalendarsSectionFacade>(*needs_.calendar);
    if (needs_.recorderDevices) recorderDevices_ = std::make_unique<RecorderDevicesFacade>(*needs_.recorderDevices);
    if (needs_.recorderCloud) recorderCloud_ = std::make_unique<RecorderCloudFacade>(*needs_.recorderCloud);
    if (needs_.store && needs_.notificationsOff) {
        callDetection_ = std::make_unique<CallDetectionFacade>(*needs_.store, needs_.notificationsOff);
    }
    SettingsFacade::Faces faces{.updates = updates_.get(),
                                .privacy = privacy_.get(),
                                .consent = consentSettings_.get(),
                                .draft = settingsDraft_.get(),
                                .templates = templateSettings_.get(),
                                .aiSetup = aiSetup_.get(),
                                .ollamaSetup = ollamaSetup_.get(),
                                .recordingSetup = recordingSetupFace_.get(),
                                .recording = recordingSettings_.get(),
                                .helpRows = helpSettings_.get(),
                                .spellingHelper = spellingHelper_.get(),
                                .setupSpellingHelper = setupSpellingHelper_.get(),
                                .libraryBackup = needs_.libraryBackup,
                                .assistant = assistantSettings_.get(),
                                .liveSpeakers = liveSpeakers_.get(),
                                .callDetection = callDetection_.get(),
                                .storage = storage_.get(),
                                .privateModels = privateModels_.get(),
                                .retention = retention_.get(),
                                .cost = cost_.get(),
                                .calendars = calendars_.get(),
                                .devices = recorderDevices_.get(),
                                .cloud = recorderCloud_.get(),
                                .openLink = openLink,
                                .sendFeedback = needs_.sendFeedback,
                                .supportAddress = QStringLiteral(NOLT_SUPPORT_ADDRESS)};
    if (needs_.store && needs_.search) {
        faces.systemSearchEnabled = [this] { return SystemSearchIndexer::isEnabled(needs_.defaults); };
        faces.setSystemSearchEnabled = [this](bool on) { setSystemSearchEnabled(on); };
    }
    settings_ = std::make_unique<SettingsFacade>(std::move(faces));
    // A sentence that sends the person to Settings → AI & cost opens the window there.
    if (model && aiSetup_) {
        model->openAISettings = [this] {
            needs_.activate();
            settings_->openTab(QStringLiteral("ai"));
        };
    }

    CommandsFacade::Actions commands{
        {AppCommand::newMeeting, [&shell] { shell.createMeeting(); }},
        {AppCommand::quit, needs_.quit},
        {AppCommand::settings, [this] { settings_->open(); }},
        {AppCommand::checkForUpdates, [this] { updater_->checkForUpdates(); }},
        {AppCommand::help, [this] { settings_->openGuide(); }},
        {AppCommand::troubleshooting, [this] { settings_->openSupport(); }},
    };
    if (needs_.sendFeedback) commands.emplace(AppCommand::sendFeedback, needs_.sendFeedback);
    TrayController::Actions tray{
        {TrayRow::Action::newMeeting, [&shell, this] {
             needs_.activate();
             shell.startNotes();
         }},
        {TrayRow::Action::openApp, needs_.activate},
    };
    if (model) {
        auto pauseOrResume = [model] {
            if (model->recordingPaused.get()) {
                model->resumeRecording();
            } else {
                model->pauseRecording();
            }
        };
        commands.emplace(AppCommand::pauseOrResumeRecording, pauseOrResume);
        commands.emplace(AppCommand::stopRecording, [&shell] { shell.stopNotes(); });
        tray.emplace(TrayRow::Action::pauseOrResume, pauseOrResume);
        tray.emplace(TrayRow::Action::stop, [&shell] { shell.stopNotes(); });
        tray.emplace(TrayRow::Action::recordingSetup, [model, this] {
            needs_.activate();
            model->showingRecordingSetup.set(true);
        });
        commands.emplace(AppCommand::recordingSetup, [model, this] {
            needs_.activate();
            model->showingRecordingSetup.set(true);
        });
        if (needs_.consent && needs_.copyText) {
            tray.emplace(TrayRow::Action::copyDisclosure, [model, this] {
                if (const std::optional<UUID> recording = model->activeID.get()) {
                    needs_.copyText(needs_.consent->disclosureText(*recording));
                }
            });
            tray.emplace(TrayRow::Action::markConsent, [model, this] {
                if (const std::optional<UUID> recording = model->activeID.get()) needs_.consent->markMoment(*recording);
            });
        }
    }
    if (needs_.library) addWindowCommands(commands);
    if (SavedAudioPlayback* playback = needs_.playback) {
        commands.emplace(AppCommand::pauseOrResumeSavedAudio, [playback] { playback->togglePause(); });
        commands.emplace(AppCommand::back15Seconds, [playback] { playback->seek(playback->position.get() - 15); });
        commands.emplace(AppCommand::forward15Seconds, [playback] { playback->seek(playback->position.get() + 15); });
        commands.emplace(AppCommand::stopPlayback, [playback] { playback->stop(); });
    }
    if (LibraryBackupFacade* backup = needs_.libraryBackup) {
        commands.emplace(AppCommand::backUpLibrary, [backup] { backup->chooseAndBackUp(); });
        commands.emplace(AppCommand::restoreFromBackup, [backup] { backup->chooseAndRestore(); });
    }
    for (const auto& [command, action] : commands) {
        if (action) commandsWithAction_.insert(command);
    }
    std::function<std::set<UUID>()> demoIDs;
    if (LibraryWindow* library = needs_.library) demoIDs = [library] { return library->onboarding.demoMeetingIDs(); };
    commands_ = std::make_unique<CommandsFacade>(
        CommandsFacade::Sources{.model = model,
                                .store = needs_.store,
                                .updater = updater_.get(),
                                .demoMeetingIDs = demoIDs,
                                .playback = needs_.playback},
        std::move(commands));
    TrayController::Sources traySources{.model = model, .updater = updater_.get()};
    if (needs_.calendar && needs_.startNotesFor) {
        traySources.calendar = &needs_.calendar->overview;
        traySources.clock = &needs_.loop.clock();
        traySources.startNotesFor = [this](const std::string& eventKey) {
            for (const CalendarEvent& event : needs_.calendar->overview.get().upcoming) {
                if (event.key() != eventKey) continue;
                const CalendarEvent chosen = event;
                needs_.activate();
                needs_.startNotesFor(chosen);
                return;
            }
        };
    }
    trayController_ = std::make_unique<TrayController>(needs_.tray, std::move(traySources), std::move(tray));
}

void ShellServices::addWindowCommands(std::map<AppCommand, std::function<void()>>& commands) {
    LibraryWindow& library = *needs_.library;
    MainWindow& window = library.window;
    MainWindowState& state = window.state();
    auto raise = [](Published<bool>& flag) { return [&flag] { flag.set(true); }; };
    commands.emplace(AppCommand::importRecordings, [&window] { window.importRecordings(); });
    commands.emplace(AppCommand::importGranolaCSV, raise(state.showingGranolaImport));
    commands.emplace(AppCommand::openDemoMeeting, [this] { openDemo(); });
    commands.emplace(AppCommand::recordingRecovery, raise(state.showingRecordingRecovery));
    commands.emplace(AppCommand::askYourMeetings, raise(state.showingLibraryAsk));
    commands.emplace(AppCommand::projectHistory, [&window] { window.openProjectHistory(); });
    if (needs_.reviewSpeakers) commands.emplace(AppCommand::reviewSpeakers, needs_.reviewSpeakers);
    if (needs_.exportMarkdown) commands.emplace(AppCommand::exportMarkdown, needs_.exportMarkdown);
    if (needs_.exportAllMarkdown) commands.emplace(AppCommand::exportAllMarkdown, needs_.exportAllMarkdown);
    if (needs_.exportMeetingAs) {
        const std::pair<AppCommand, MeetingExportFormat> formats[] = {{AppCommand::exportPDF, MeetingExportFormat::pdf},
                                                                      {AppCommand::exportDocx, MeetingExportFormat::docx},
                                                                      {AppCommand::exportSRT, MeetingExportFormat::srt},
                                                                      {AppCommand::exportVTT, MeetingExportFormat::vtt}};
        for (const auto& [command, format] : formats) {
            commands.emplace(command, [exportAs = needs_.exportMeetingAs, format] { exportAs(format); });
        }
    }
    if (needs_.exportConfirmedNotes) commands.emplace(AppCommand::exportConfirmedNotes, needs_.exportConfirmedNotes);
    commands.emplace(AppCommand::reviewedFollowUps, raise(state.showingReviewedFollowUps));
    commands.emplace(AppCommand::reviewSelectedMeeting, raise(state.showingClaimReview));
}

void ShellServices::makeSpellingHelpers(AppModel& model) {
    SettingsDraft& draft = *settingsDraft_;
    MeetingStore& store = *needs_.store;
    auto face = [this, &model](std::function<ModelChoice()> transcription, std::function<bool()> enabled,
                               std::function<void(bool)> setEnabled) {
        return std::make_unique<SpellingHelperRowFacade>(SpellingHelperRowFacade::Sources{
            .loop = needs_.loop,
            .preparation = *needs_.speechModels,
            .transcription = std::move(transcription),
            .modelPresent = needs_.speechModelPresent,
            .recording = [&model] { return model.activeID.get().has_value(); },
            .enabled = std::move(enabled),
            .setEnabled = std::move(setEnabled),
        });
    };
    // The Recording tab's row edits the draft; the recording setup page's row the store at once.
    spellingHelper_ = face([&draft] { return draft.draft().get().device.transcription; },
                           [&draft] { return draft.draft().get().device.whisperVocabularyBoosting; },
                           [&draft](bool on) {
                               draft.edit([on](AppSettings& settings) { settings.device.whisperVocabularyBoosting = on; });
                           });
    setupSpellingHelper_ = face([&store] { return store.settings().get().device.transcription; },
                                [&store] { return store.settings().get().device.whisperVocabularyBoosting; },
                                [&store](bool on) {
                                    AppSettings settings = store.settings().get();
                                    settings.device.whisperVocabularyBoosting = on;
                                    store.setSettings(std::move(settings));
                                });
    auto refresh = [this] {
        spellingHelper_->refresh();
        setupSpellingHelper_->refresh();
    };
    spellingHelperInputs_ += draft.draft().observe(refresh);
    spellingHelperInputs_ += store.settings().observe(refresh);
    spellingHelperInputs_ += model.activeID.observe(refresh);
}

void ShellServices::openDemo() {
    LibraryWindow& library = *needs_.library;
    MainWindow& window = library.window;
    // The home screen shows a failure beside its own button; from the menu it is an alert.
    if (const std::optional<UUID> demo = library.onboarding.openDemo()) {
        window.openMeeting(*demo);
    } else if (const std::optional<std::string>& error = library.onboarding.demoError().get()) {
        window.model().alert.set(*error);
    }
}

void ShellServices::setSystemSearchEnabled(bool on) {
    // Before the start step makes the indexer, the switch is only stored; the indexer reads it.
    if (indexer_) {
        indexer_->setEnabled(on);
    } else {
        needs_.defaults.set(SystemSearchIndexer::enabledKey, on);
    }
}

ShellServices::~ShellServices() {
    // The desktop's search outlives the provider it was offered.
    needs_.desktopSearch.withdraw();
    if (needs_.model) needs_.model->recordMetric = nullptr;
    if (needs_.model) needs_.model->openAISettings = nullptr;
}

std::filesystem::path ShellServices::defaultUpdateStaging() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return std::filesystem::path(cache) / "Nolt" / "Updates";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/tmp") / ".cache" / "Nolt" / "Updates";
}

namespace {

// The subsystem whose action a menu command waits for.
std::string_view commandSubsystem(AppCommand command) {
    switch (command) {
        case AppCommand::importRecordings:
        case AppCommand::importGranolaCSV: return "importcenter/ (29)";
        case AppCommand::openDemoMeeting: return "onboarding/ (43)";
        case AppCommand::recordingRecovery: return "guards/ (37)";
        case AppCommand::backUpLibrary:
        case AppCommand::restoreFromBackup: return "store/ (10)";
        case AppCommand::askYourMeetings: return "ask/ (20)";
        case AppCommand::reviewSpeakers: return "speakers/ (23)";
        case AppCommand::exportMarkdown:
        case AppCommand::exportAllMarkdown:
        case AppCommand::exportPDF:
        case AppCommand::exportDocx:
        case AppCommand::exportSRT:
        case AppCommand::exportVTT:
        case AppCommand::exportConfirmedNotes: return "exports/ (40)";
        case AppCommand::projectHistory: return "people/ (24)";
        case AppCommand::reviewedFollowUps: return "followups/ (41)";
        case AppCommand::reviewSelectedMeeting: return "review/ (21)";
        case AppCommand::pauseOrResumeSavedAudio:
        case AppCommand::back15Seconds:
        case AppCommand::forward15Seconds:
        case AppCommand::stopPlayback: return "playback/ (42)";
        case AppCommand::sendFeedback: return "feedback/ (46)";
        case AppCommand::newMeeting:
        case AppCommand::quit:
        case AppCommand::settings:
        case AppCommand::pauseOrResumeRecording:
        case AppCommand::stopRecording:
        case AppCommand::help:
        case AppCommand::troubleshooting:
        case AppCommand::recordingSetup:
        case AppCommand::checkForUpdates: return "shell/ (11)";
    }
    return "";
}

}  // namespace

NotBuiltList ShellServices::notBuilt() const {
    NotBuiltList list;
    for (AppCommand command : AppCommands::all) {
        if (!commandsWithAction_.contains(command)) {
            list.add(NotBuiltList::Kind::command, AppCommands::name(command), commandSubsystem(command));
        }
    }
    for (const SettingsTabs::Absent& tab : SettingsTabs::notShown(settings_->contents())) {
        list.add(NotBuiltList::Kind::settingsTab, tab.name, tab.subsystem);
    }
    for (const SettingsTabs::Absent& section : SettingsTabs::sectionsNotShown(settings_->contents())) {
        list.add(NotBuiltList::Kind::settingsSection, section.name, section.subsystem);
    }
    return list;
}

StartSteps::Step ShellServices::applicationIconStep() {
    return [] { BrandIcon::installApplicationIcon(); };
}

StartSteps::Step ShellServices::appLocationStep() {
    // Programs here are installed by packages or kept where the person chose: nothing to move,
    // and the check stays silent.
    return [] { (void)AppPlacement::launchCheck(); };
}

StartSteps::Step ShellServices::systemSearchStep() {
    if (!needs_.store || !needs_.search || !needs_.workers) return StartSteps::standIn("systemSearch");
    return [this] {
        if (indexer_) return;
        MeetingStore& store = *needs_.store;
        LibrarySearchService& search = *needs_.search;
        ShellModel& shell = needs_.shell;
        searchProvider_ = std::make_unique<SystemSearchProvider>(SystemSearchProvider::Hooks{
            .search =
                [&store, &search](std::string_view text, std::stop_token stop,
                                  std::function<void(std::vector<UUID>)> found) {
                    search.rankedIDs(store.meetings().get(), text, std::move(stop), std::move(found));
                },
            .open = [&shell](std::string_view link) { return shell.open(link); },
            .activateApp = needs_.activate,
        });
        auto reader = std::make_shared<LibraryReader>(store.root(), 3, 0.02, needs_.files);
        indexer_ = std::make_unique<SystemSearchIndexer>(needs_.loop, *needs_.workers, store.meetings(), needs_.defaults,
                                                         [reader] { return reader->demoMeetingIDs(); },
                                                         searchProvider_->sink());
        indexer_->start();
        // Without the desktop's search the library is still searched in the window.
        needs_.desktopSearch.publish(*searchProvider_);
    };
}

}  // namespace nolt
