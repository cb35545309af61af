/*
 * Keeps one CommandFacade for each app command and brings them up to date whenever an observed
 * value changes. A change calls refresh(), which gathers the state into one CommandInputs through
 * inputs() and asks the AppCommands rules for each title and enabling. Which commands are offered
 * is settled in the constructor by the actions given, and the menu and separator queries build on
 * that. Names from QML are matched against the same AppCommands names and titles that the facades
 * are made from.
 */
#include "app/shell/qt/CommandsFacade.h"

#include "app/base/qt/QtString.h"

#include <QQmlEngine>

#include <algorithm>

#include "app/onboarding/OnboardingController.h"
#include "app/pipeline/AppModel.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/updates/AppUpdater.h"
#include "app/store/MeetingStore.h"

namespace nolt {

namespace {

// The desktop's own keys for the commands every application has.
QKeySequence::StandardKey standardKey(AppCommand command) {
    switch (command) {
        case AppCommand::newMeeting: return QKeySequence::New;
        case AppCommand::quit: return QKeySequence::Quit;
        case AppCommand::settings: return QKeySequence::Preferences;
        case AppCommand::help: return QKeySequence::HelpContents;
        // UnknownKey makes CommandFacade keep the command's own shortcut.
        default: return QKeySequence::UnknownKey;
    }
}
}  // namespace

CommandsFacade::CommandsFacade(Sources sources, Actions actions, QObject* parent) : QObject(parent), sources_(sources) {
    for (AppCommand command : AppCommands::all) {
        // A command is offered when this composition hands it an action.
        std::function<void()> action;
        if (auto found = actions.find(command); found != actions.end()) action = std::move(found->second);
        // A command without an action still gets a facade, so the `commands_.at()` lookups
        // elsewhere find an entry for everything in `all`. The facade has no QObject parent, and
        // QML would take over a parentless object returned by an invokable method, then could
        // delete it; the ownership call below prevents that.
        auto facade = std::make_unique<CommandFacade>(qtString(AppCommands::name(command)), standardKey(command),
                                                      qtString(AppCommands::shortcut(command)), std::move(action));
        // Handed to QML by command(), kept here.
        QQmlEngine::setObjectOwnership(facade.get(), QQmlEngine::CppOwnership);
        commands_.emplace(command, std::move(facade));
    }
    // This needs its own pass: separatorShown() looks up other commands, which must all be in the
    // map by then.
    for (auto& [command, face] : commands_) face->setSeparatorShown(separatorShown(command));
    // The callbacks capture `this`, so the subscriptions are kept with the facade rather than left
    // to outlive it.
    auto watch = [this](const auto& published) { subscriptions_ += published.observe([this] { refresh(); }); };
    if (AppModel* model = sources_.model) {
        watch(model->activeID);
        watch(model->stoppingID);
        watch(model->busyID);
        watch(model->recordingPaused);
    }
    if (const MeetingStore* store = sources_.store) {
        watch(store->selectedID());
        watch(store->meetings());
        watch(store->libraryOperation());
    }
    if (const SavedAudioPlayback* playback = sources_.playback) {
        watch(playback->contextChanges);
        watch(playback->isLoading);
    }
    if (AppUpdater* updater = sources_.updater) {
        watch(updater->availability);
        watch(updater->canCheckForUpdates);
    }
    // Until this first refresh the facades have an empty title and are disabled.
    refresh();
}

CommandsFacade::~CommandsFacade() = default;

// Reads the sources afresh on each call. Any of them may be null, and its fields then keep the
// defaults of CommandInputs.
CommandInputs CommandsFacade::inputs() const {
    CommandInputs inputs;
    if (const AppModel* model = sources_.model) {
        inputs.recording = model->activeID.get().has_value();
        inputs.stopping = model->stoppingID.get().has_value();
        inputs.recordingPaused = model->recordingPaused.get();
        inputs.meetingWorkRuns = model->activity().meetingWorkRuns();
    }
    if (const MeetingStore* store = sources_.store) {
        if (const Meeting* selected = store->selected()) {
            inputs.meetingSelected = true;
            inputs.selectedHasNotes = !selected->enhancedNotes.empty();
            inputs.selectedHasTranscript = !selected->transcriptSegments.empty();
        }
        const std::set<UUID> demos = sources_.onboarding ? sources_.onboarding->demoMeetingIDs() : std::set<UUID>{};
        const MeetingList& meetings = store->meetings().get();
        // Demo meetings don't count: a library holding two demos gives false, and one more meeting
        // of the user's own makes it true. Without onboarding the set is empty, so any meeting
        // counts.
        inputs.exportableMeetings = std::any_of(meetings.begin(), meetings.end(),
                                                [&](const Meeting& meeting) { return !demos.contains(meeting.id); });
        inputs.libraryOperation = store->libraryOperation().get().has_value();
    }
    if (const SavedAudioPlayback* playback = sources_.playback) {
        inputs.playbackLoaded = playback->source.get().has_value();
        inputs.playbackPlaying = playback->isPlaying.get();
        inputs.playbackLoading = playback->isLoading.get();
        inputs.playbackFailed = playback->error.get().has_value();
    }
    if (const AppUpdater* updater = sources_.updater) {
        inputs.updatesOff = !updater->availability.get().isOn();
        inputs.canCheckForUpdates = updater->canCheckForUpdates.get();
    }
    return inputs;
}

void CommandsFacade::refresh() {
    // One snapshot serves the whole pass, so all titles and enablings agree with each other. Faces
    // whose values stay the same emit no signal.
    const CommandInputs now = inputs();
    for (auto& [command, face] : commands_) {
        face->update(qtString(AppCommands::title(command, now)), AppCommands::enabled(command, now));
    }
}

// Gives null for an unknown name. The facade stays owned by the map, so callers must not delete
// it.
CommandFacade* CommandsFacade::command(const QString& name) const {
    for (const auto& [command, face] : commands_) {
        if (face->name() == name) return face.get();
    }
    return nullptr;
}

std::optional<AppCommand> CommandsFacade::commandNamed(const QString& name) {
    const auto found = std::find_if(AppCommands::all.begin(), AppCommands::all.end(),
                                    [&](AppCommand command) { return qtString(AppCommands::name(command)) == name; });
    return found == AppCommands::all.end() ? std::nullopt : std::optional<AppCommand>(*found);
}

QString CommandsFacade::withShortcut(const QString& name, const QString& hint, const QString& rest) const {
    const std::optional<AppCommand> command = commandNamed(name);
    // An unknown name still gives usable text, without keys: "Save" and " now" become "Save now".
    if (!command) return hint + rest;
    return QString::fromStdString(AppCommands::withShortcut(*command, hint.toStdString(), rest.toStdString()));
}

QStringList CommandsFacade::keyed() const {
    QStringList names;
    for (AppCommand command : AppCommands::all) {
        const CommandFacade& face = *commands_.at(command);
        // Tests available() rather than enabled(), so the list stays the same while commands are
        // switched on and off. The shortcut tested is the final one, after any desktop keys
        // replaced the command's own.
        if (face.available() && !face.shortcut().isEmpty()) names.push_back(face.name());
    }
    return names;
}

QStringList CommandsFacade::fileExports() const {
    QStringList names;
    for (const MeetingExportFormat format : MeetingExportFormats::all) {
        // Follows the order of the export formats and does not depend on which actions were given.
        names.push_back(qtString(AppCommands::name(AppCommands::exportAs(format))));
    }
    return names;
}

QString CommandsFacade::menuTitle(const QString& menu) const {
    const std::optional<AppCommands::Menu> which = menuNamed(menu);
    return which ? qtString(AppCommands::menuTitle(*which)) : QString();
}

std::optional<AppCommands::Menu> CommandsFacade::menuNamed(const QString& menu) {
    using Menu = AppCommands::Menu;
    for (Menu which : {Menu::file, Menu::edit, Menu::recording, Menu::playback, Menu::help}) {
        // Matches the menu's title in any case, so "FILE" and "file" name the same menu.
        if (menu.compare(qtString(AppCommands::menuTitle(which)), Qt::CaseInsensitive) == 0) return which;
    }
    return std::nullopt;
}

bool CommandsFacade::offered(AppCommand command) const { return commands_.at(command)->available(); }

bool CommandsFacade::menuShown(const QString& menu) const {
    const std::optional<AppCommands::Menu> which = menuNamed(menu);
    if (!which) return false;
    for (AppCommand command : AppCommands::all) {
        // One offered command is enough, even if it is disabled at the moment; a menu with none is
        // hidden.
        if (AppCommands::menu(command) == *which && offered(command)) return true;
    }
    return false;
}

// Avoids a line at the top of a menu or above an empty group. Take A, B, C, D in one menu with a
// separator before C: with A and D offered it shows, with only C and D, or only A and B, it does
// not.
bool CommandsFacade::separatorShown(AppCommand command) const {
    if (!AppCommands::separatorBefore(command)) return false;
    const auto found = std::find(AppCommands::all.begin(), AppCommands::all.end(), command);
    const AppCommands::Menu menu = AppCommands::menu(*found);
    // The range ends before `found`, so the command itself does not count as one above it.
    const bool before = std::any_of(AppCommands::all.begin(), found, [&](AppCommand other) {
        return AppCommands::menu(other) == menu && offered(other);
    });
    bool after = false;
    for (auto next = found; next != AppCommands::all.end() && !after; ++next) {
        // The command starts its own group, so it must be exempt here or the loop would end at
        // once. The next command with a separator begins another group and stops the search.
        if (next != found && AppCommands::separatorBefore(*next)) break;
        after = AppCommands::menu(*next) == menu && offered(*next);
    }
    return before && after;
}

}  // namespace nolt
