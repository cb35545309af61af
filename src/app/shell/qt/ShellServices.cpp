/*
 * Turns the objects the app has into menu commands, tray rows and a desktop search source. The
 * constructor fills two maps from command or row to closure, adding an entry only when the objects
 * it needs were given, and hands them to the commands facade and the tray controller. The closures
 * keep pointers and references, so what they act on must outlive this object. Search is set up
 * separately, when its start step runs, and until then the on/off switch lives only in the stored
 * preferences. The desktop's search and the tray call back through the privately inherited
 * interfaces.
 */
#include "app/shell/qt/ShellServices.h"

#include "app/calendar/CalendarCenter.h"
#include "app/calendar/MeetingNudges.h"
#include "app/feedback/FeedbackWindow.h"
#include "app/guards/MeetingConsentActions.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/pipeline/AppModel.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/base/AppLifecycle.h"
#include "app/shell/ShellModel.h"
#include "app/shell/SystemSearchIndexer.h"
#include "app/shell/SystemSearchProvider.h"
#include "app/shell/WindowCommands.h"
#include "app/shell/qt/BrandIcon.h"
#include "app/shell/qt/CommandsFacade.h"
#include "app/shell/qt/TrayController.h"
#include "app/store/LibrarySearchService.h"
#include "app/store/MeetingStore.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "app/updates/AppPlacement.h"
#include "app/updates/AppUpdater.h"
#include "core/storage/LibraryReader.h"
#include "platform/search/DesktopSearch.h"
#include "platform/tray/qt/Tray.h"

namespace nolt {

// needs_ is filled first, and everything below reads it rather than the moved-from parameter. The
// closures outlive this constructor: those capturing a local reference such as shell refer to the
// object behind it, and those capturing this look in needs_ when they run.
ShellServices::ShellServices(Needs needs) : needs_(std::move(needs)) {
    ShellModel& shell = needs_.shell;
    AppModel* model = needs_.model;
    SettingsFacade& settings = needs_.settings;
    CommandsFacade::Actions commands{
        {AppCommand::newMeeting, [&shell] { shell.createMeeting(); }},
        {AppCommand::quit, [this] { needs_.app.quit(); }},
        {AppCommand::settings, [&settings] { settings.open(); }},
        {AppCommand::checkForUpdates, [this] { needs_.updater.checkForUpdates(); }},
        {AppCommand::help, [&settings] { settings.openGuide(); }},
        {AppCommand::troubleshooting, [&settings] { settings.openSupport(); }},
    };
    if (FeedbackWindow* feedback = needs_.feedback)
        commands.emplace(AppCommand::sendFeedback, [feedback] { feedback->open(); });
    TrayController::Actions tray{
        {TrayRow::Action::newMeeting,
         [&shell, this] {
             // The window is brought forward before notes start. The tray's row calls
             // startNotes(), while the menu's new-meeting command above calls createMeeting() and
             // does not activate the app.
             needs_.app.activate();
             shell.startNotes();
         }},
        {TrayRow::Action::openApp, [this] { needs_.app.activate(); }},
    };
    // Without a model, none of the recording entries exist in either map, so the closures below
    // can use the model without a null check.
    if (model) {
        // Copied into both maps, so the menu and the tray act alike. The paused state is read when
        // the entry is chosen, not when it is built, which lets one entry do both jobs.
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
            needs_.app.activate();
            model->showingRecordingSetup.set(true);
        });
        commands.emplace(AppCommand::recordingSetup, [model, this] {
            needs_.app.activate();
            model->showingRecordingSetup.set(true);
        });
        // Copying needs the window's clipboard as well as the consent actions. The two rows are
        // added together, so without a window the consent mark is left out too, although it does
        // not use one.
        if (needs_.consent && needs_.window) {
            tray.emplace(TrayRow::Action::copyDisclosure, [model, this] {
                // The recording may have ended since the tray showed the row; with no active
                // meeting the choice does nothing.
                if (const std::optional<UUID> recording = model->activeID.get()) {
                    needs_.window->copyText(needs_.consent->disclosureText(*recording));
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
        // The flag is the direction: false skips back, true skips forward.
        commands.emplace(AppCommand::back15Seconds, [playback] { playback->skip(false); });
        commands.emplace(AppCommand::forward15Seconds, [playback] { playback->skip(true); });
        commands.emplace(AppCommand::stopPlayback, [playback] { playback->stop(); });
    }
    if (LibraryBackupFacade* backup = needs_.libraryBackup) {
        commands.emplace(AppCommand::backUpLibrary, [backup] { backup->chooseAndBackUp(); });
        commands.emplace(AppCommand::restoreFromBackup, [backup] { backup->chooseAndRestore(); });
    }
    // Has to run before the map is moved into the facade below, since nothing can be read from it
    // reliably afterwards. An entry whose function is empty does not count as having an action, so
    // notBuilt() still lists it.
    for (const auto& [command, action] : commands) {
        if (action) commandsWithAction_.insert(command);
    }
    commands_ = std::make_unique<CommandsFacade>(
        CommandsFacade::Sources{.model = model,
                                .store = needs_.store,
                                .updater = &needs_.updater,
                                .onboarding = needs_.library ? &needs_.library->onboarding : nullptr,
                                .playback = needs_.playback},
        std::move(commands));
    TrayController::Sources traySources{.model = model, .updater = &needs_.updater};
    // The tray's meeting rows need both: the calendar to list meetings and the nudges to start
    // notes. Giving this as the notes starter only here is what lets startNotesFor() use both
    // pointers unchecked.
    if (needs_.calendar && needs_.nudges) {
        traySources.calendar = &needs_.calendar->overview;
        traySources.clock = &needs_.loop.clock();
        traySources.notes = this;
    }
    trayController_ = std::make_unique<TrayController>(needs_.tray, std::move(traySources), std::move(tray));
}

// Call only with a library window, which is dereferenced at once. The map is the constructor's
// own, and emplace() keeps an existing entry, so a command already added there would not be
// replaced.
void ShellServices::addWindowCommands(std::map<AppCommand, std::function<void()>>& commands) {
    LibraryWindow& library = *needs_.library;
    MainWindow& window = library.window;
    MainWindowState& state = window.state();
    // Makes an action that sets a flag in the window's state to true. The closure refers to the
    // flag itself and not to raise's parameter, so it works after raise returns, for as long as
    // the window state lives.
    auto raise = [](Published<bool>& flag) { return [&flag] { flag.set(true); }; };
    commands.emplace(AppCommand::importRecordings, [&window] { window.importRecordings(); });
    commands.emplace(AppCommand::importGranolaCSV, raise(state.showingGranolaImport));
    commands.emplace(AppCommand::openDemoMeeting, [this] { openDemo(); });
    commands.emplace(AppCommand::recordingRecovery, raise(state.showingRecordingRecovery));
    commands.emplace(AppCommand::askYourMeetings, raise(state.showingLibraryAsk));
    commands.emplace(AppCommand::projectHistory, [&window] { window.openProjectHistory(); });
    // Speaker review and the exports act through WindowCommands. Without it they get no entry and
    // so appear in notBuilt(), even though the library window is there.
    if (WindowCommands* selected = needs_.window) {
        commands.emplace(AppCommand::reviewSpeakers, [selected] { selected->reviewSelectedSpeakers(); });
        commands.emplace(AppCommand::exportMarkdown, [selected] { selected->exportSelectedMarkdown(); });
        commands.emplace(AppCommand::exportAllMarkdown, [selected] { selected->exportAllMarkdown(); });
        // Adds one command for each export format. The format is captured by value because the
        // loop variable is gone when the command runs.
        for (const MeetingExportFormat format : MeetingExportFormats::all) {
            commands.emplace(AppCommands::exportAs(format), [selected, format] { selected->exportSelectedAs(format); });
        }
        commands.emplace(AppCommand::exportConfirmedNotes, [selected] { selected->exportSelectedConfirmedNotes(); });
    }
    commands.emplace(AppCommand::reviewedFollowUps, raise(state.showingReviewedFollowUps));
    commands.emplace(AppCommand::reviewSelectedMeeting, raise(state.showingClaimReview));
}

// Also reached from the menu, where addWindowCommands() adds it only with a library window. An
// identifier means success and opens the meeting; without one, the stored error is shown, and if
// there is none either, nothing happens.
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

// Reads the stored preference and not the indexer, so it can answer before the start step has run.
bool ShellServices::systemSearchEnabled() const { return SystemSearchIndexer::isEnabled(needs_.defaults); }

void ShellServices::setSystemSearchEnabled(bool on) {
    // Before the start step makes the indexer, the switch is only stored; the indexer reads it.
    if (indexer_) {
        indexer_->setEnabled(on);
    } else {
        needs_.defaults.set(SystemSearchIndexer::enabledKey, on);
    }
}

// The body runs before the members are destroyed, so the provider still exists while it is being
// withdrawn. This happens even if the search step never ran.
ShellServices::~ShellServices() {
    // The desktop's search outlives the provider it was offered.
    needs_.desktopSearch.withdraw();
}

namespace {

// The area whose action a menu command waits for.
std::string_view commandSubsystem(AppCommand command) {
    // Checked first because the per-format export commands have no case in the switch below and
    // would otherwise end with an empty area.
    if (AppCommands::exportFormat(command)) return "exports/";
    switch (command) {
        case AppCommand::importRecordings:
        case AppCommand::importGranolaCSV: return "importcenter/";
        case AppCommand::openDemoMeeting: return "onboarding/";
        case AppCommand::recordingRecovery: return "guards/";
        case AppCommand::backUpLibrary:
        case AppCommand::restoreFromBackup: return "store/";
        case AppCommand::askYourMeetings: return "ask/";
        case AppCommand::reviewSpeakers: return "speakers/";
        case AppCommand::exportMarkdown:
        case AppCommand::exportAllMarkdown:
        case AppCommand::exportConfirmedNotes: return "exports/";
        case AppCommand::projectHistory: return "people/";
        case AppCommand::reviewedFollowUps: return "followups/";
        case AppCommand::reviewSelectedMeeting: return "review/";
        case AppCommand::pauseOrResumeSavedAudio:
        case AppCommand::back15Seconds:
        case AppCommand::forward15Seconds:
        case AppCommand::stopPlayback: return "playback/";
        case AppCommand::sendFeedback: return "feedback/";
        case AppCommand::newMeeting:
        case AppCommand::quit:
        case AppCommand::settings:
        case AppCommand::pauseOrResumeRecording:
        case AppCommand::stopRecording:
        case AppCommand::help:
        case AppCommand::troubleshooting:
        case AppCommand::recordingSetup:
        case AppCommand::checkForUpdates: return "shell/";
    }
    return "";
}

}  // namespace

// Compares the full command list with the set the constructor recorded. For example, with no
// library window importRecordings has no action, so it is listed under "importcenter/".
NotBuiltList ShellServices::notBuilt() const {
    NotBuiltList list;
    for (AppCommand command : AppCommands::all) {
        if (!commandsWithAction_.contains(command)) {
            list.add(NotBuiltList::Kind::command, AppCommands::name(command), commandSubsystem(command));
        }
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
        // The start steps run each time a main window is shown. A second pass would replace the
        // provider and reader while the existing indexer was still using them.
        if (indexer_) return;
        MeetingStore& store = *needs_.store;
        // The cast is needed because the base is private: the conversion is allowed in this class
        // but not inside make_unique.
        searchProvider_ = std::make_unique<SystemSearchProvider>(static_cast<SystemSearchProvider::Library&>(*this));
        reader_ = std::make_unique<LibraryReader>(store.root(), 3, 0.02, needs_.files);
        // Made after the reader and provider it is given, and declared after them, so it is also
        // destroyed first.
        indexer_ = std::make_unique<SystemSearchIndexer>(needs_.loop, *needs_.workers, store.meetings(),
                                                         needs_.defaults, *reader_, *searchProvider_);
        indexer_->start();
        // Without the desktop's search the library is still searched in the window.
        needs_.desktopSearch.publish(*searchProvider_);
    };
}

// Uses the search and the store unchecked: calls come through the provider, which is made only
// after systemSearchStep() has found both. The meetings are read at each call, so results follow
// the current library.
void ShellServices::search(std::string_view text, std::stop_token stop, std::function<void(std::vector<UUID>)> found) {
    needs_.search->rankedIDs(needs_.store->meetings().get(), text, std::move(stop), std::move(found));
}

bool ShellServices::open(std::string_view link) { return needs_.shell.open(link); }

// Looks the key up in the calendar's present list, since the event may have gone since the tray
// showed its row. An unknown key does nothing, not even bring the app forward.
void ShellServices::startNotesFor(const std::string& eventKey) {
    for (const CalendarEvent& event : needs_.calendar->overview.get().upcoming) {
        if (event.key() != eventKey) continue;
        // Copied because event refers into the calendar's list, which could be replaced while the
        // app is activated or the notes start.
        const CalendarEvent chosen = event;
        needs_.app.activate();
        needs_.nudges->startNotes(chosen);
        return;
    }
}

void ShellServices::activateApp() { needs_.app.activate(); }

}  // namespace nolt
