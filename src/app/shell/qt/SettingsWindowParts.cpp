/*
 * Builds the Settings window's parts in dependency order and joins them in one SettingsParts,
 * which supplies the facade, the usage metrics and the not-built list. The constructor does nearly
 * all the work: each part borrows services from Needs, and some also borrow the shared draft made
 * first. SettingsParts comes last because it takes pointers into the parts before it. Those
 * pointers stay valid because the members are declared in the same order as they are built, so
 * they are destroyed in reverse, the window's face first and the draft last.
 */
#include "app/shell/qt/SettingsWindowParts.h"

#include "app/aisetup/qt/AISetupParts.h"
#include "app/assistant/qt/AssistantParts.h"
#include "app/calendar/qt/CalendarTabParts.h"
#include "app/cost/qt/StorageParts.h"
#include "app/guards/qt/ConsentSettingsParts.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/live/qt/LiveSpeakerParts.h"
#include "app/onboarding/qt/RecordingSetupParts.h"
#include "app/recorder/RecorderCloudCenter.h"
#include "app/recorder/RecorderDevicesCenter.h"
#include "app/recorder/qt/RecorderParts.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/qt/SettingsParts.h"
#include "app/shell/AppServices.h"
#include "app/shell/qt/LibraryBackupParts.h"
#include "app/shell/qt/WindowParts.h"
#include "app/updates/qt/UpdatesParts.h"
#include "app/writers/qt/PrivateModelsParts.h"

namespace nolt {

// Needs arrives by value but holds only references, so what the parts borrow through it is the
// caller's objects and not this copy, which ends with the constructor. To add a part, build it
// above settings_ and declare its member above settings_ too; otherwise the face would either read
// a null pointer here or outlive the part during destruction.
SettingsWindowParts::SettingsWindowParts(Needs needs) {
    AppServices& services = needs.services;
    // The draft must exist before the AI setup, the consent section and the window's face, which
    // are all given this one object or what it holds. Built later, the AI setup would get a null
    // pointer and the consent section would dereference one.
    draft_ = std::make_unique<SettingsDraft>(services.store());
    // The search and the notes-ready hook are handed over as addresses of objects inside the
    // library window and the services, so the assistant shares them with the rest of the app and
    // owns neither.
    assistant_ = std::make_unique<AssistantParts>(AssistantParts::Needs{.loop = needs.loop,
                                                                        .workers = services.workers(),
                                                                        .files = needs.files,
                                                                        .store = services.store(),
                                                                        .requests = services.assistantRequests(),
                                                                        .desktop = needs.desktop,
                                                                        .search = &needs.window.library().search,
                                                                        .notesReadyHook = &services.notesReadyHook()});
    // The draft goes in as a plain pointer: draft_ stays the owner, and the AI setup is destroyed
    // before it. The speech model and both Ollama objects are likewise borrowed from the services.
    aiSetup_ = std::make_unique<AISetupParts>(AISetupParts::Needs{.loop = needs.loop,
                                                                  .setup = services.aiSetup(),
                                                                  .desktop = needs.desktop,
                                                                  .speechModel = &services.model().speechAnalyzer(),
                                                                  .tabs = needs.tabs,
                                                                  .ollama = &services.engines().ollama(),
                                                                  .ollamaRuntime = &services.engines().ollamaRuntime(),
                                                                  .draft = draft_.get()});
    // Gets the same Defaults object as settings_ below, under another field name, so the recording
    // setup and the rest of the window work on one store of preferences.
    recordingSetup_ =
        std::make_unique<RecordingSetupParts>(RecordingSetupParts::Needs{.loop = needs.loop,
                                                                         .model = services.model(),
                                                                         .recordingDefaults = needs.defaults,
                                                                         .speechModels = services.speechModels(),
                                                                         .desktop = needs.desktop});
    // The retention service given here is also given to settings_ below, so both work with a
    // single instance.
    storage_ = std::make_unique<StorageParts>(StorageParts::Needs{.loop = needs.loop,
                                                                  .workers = services.workers(),
                                                                  .files = needs.files,
                                                                  .store = services.store(),
                                                                  .retention = services.retention(),
                                                                  .desktop = needs.desktop});
    // Both the model store and the recommendations come from the engines in the services, the same
    // engines settings_ is given below.
    privateModels_ = std::make_unique<PrivateModelsParts>(
        PrivateModelsParts::Needs{.models = services.engines().modelStore(),
                                  .recommendations = services.engines().recommendations(),
                                  .store = services.store(),
                                  .desktop = needs.desktop});
    // Takes the draft held inside the SettingsDraft rather than the SettingsDraft itself, so it
    // depends on draft_ being alive for as long as this section is.
    consent_ = std::make_unique<ConsentSettingsParts>(ConsentSettingsParts::Needs{
        .preferences = services.consent(), .draft = draft_->draft(), .desktop = needs.desktop});
    // The two recorder centers come from the app model. What devices() and cloud() return is
    // passed on to settings_ below as it is, whereas the other parts' facades have their address
    // taken.
    recorder_ = std::make_unique<RecorderParts>(RecorderParts::Needs{.devices = services.model().recorderDevices.get(),
                                                                     .cloud = services.model().recorderCloud.get()});
    liveSpeakers_ = std::make_unique<LiveSpeakerParts>(
        LiveSpeakerParts::Needs{.speakers = services.liveSpeakers(), .transcript = services.liveTranscript()});
    // One part serves two fields of the window's face: calendars() and callDetection() are both
    // taken from it below, so the two share its lifetime.
    calendarTab_ = std::make_unique<CalendarTabParts>(CalendarTabParts::Needs{
        .calendar = services.calendar(), .nudges = services.nudges(), .store = services.store()});
    // Must stay the last part built: it dereferences the members above to collect their faces, and
    // a part still unbuilt would be a null pointer. The updates and backup faces come from parts
    // made elsewhere, which therefore have to outlive this window. The version and build macros
    // must expand to string literals, since QStringLiteral builds its data at compile time.
    settings_ = std::make_unique<SettingsParts>(SettingsParts::Needs{.loop = needs.loop,
                                                                     .defaults = needs.defaults,
                                                                     .transport = services.http(),
                                                                     .desktop = needs.desktop,
                                                                     .store = services.store(),
                                                                     .model = services.model(),
                                                                     .draft = *draft_,
                                                                     .version = QStringLiteral(NOLT_VERSION),
                                                                     .build = QStringLiteral(NOLT_BUILD),
                                                                     .updates = &needs.updates.facade(),
                                                                     .aiSetup = &aiSetup_->setup(),
                                                                     .ollamaSetup = aiSetup_->ollama(),
                                                                     .recordingSetup = &recordingSetup_->facade(),
                                                                     .assistant = &assistant_->settings(),
                                                                     .libraryBackup = &needs.backup.facade(),
                                                                     .storage = &storage_->facade(),
                                                                     .privateModels = &privateModels_->facade(),
                                                                     .consent = &consent_->facade(),
                                                                     .recorderDevices = recorder_->devices(),
                                                                     .recorderCloud = recorder_->cloud(),
                                                                     .liveSpeakers = &liveSpeakers_->facade(),
                                                                     .calendars = &calendarTab_->calendars(),
                                                                     .callDetection = &calendarTab_->callDetection(),
                                                                     .speechModels = &services.speechModels(),
                                                                     .engines = &services.engines(),
                                                                     .speechBenchmark = &services.speechBenchmark(),
                                                                     .retention = &services.retention(),
                                                                     .budget = &services.budget(),
                                                                     .onboarding = &needs.window.library().onboarding,
                                                                     .diagnostics = needs.diagnostics,
                                                                     .feedback = needs.feedback,
                                                                     .shellRows = needs.shellRows,
                                                                     .app = needs.app});
}

// Defaulted here and not in the header, where the part types are only forward-declared: unique_ptr
// needs the complete type to delete its object.
SettingsWindowParts::~SettingsWindowParts() = default;

// The reference points into settings_, so it is valid only while this object lives. The method can
// be const and still give a mutable facade because a const unique_ptr does not make its object
// const.
SettingsFacade& SettingsWindowParts::facade() const { return settings_->facade(); }

UsageMetrics& SettingsWindowParts::usage() const { return settings_->usage(); }

// Asks only settings_, so a gap in another part shows up here only if the window's face reports
// it.
NotBuiltList SettingsWindowParts::notBuilt() const { return settings_->notBuilt(); }

}  // namespace nolt
