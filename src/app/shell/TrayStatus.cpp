/*
 * Derives everything the tray shows from the values passed in, keeping no state, so equal inputs
 * give equal rows. The rows are built from top to bottom by small helpers that fix what each kind
 * carries: text rows are disabled, action rows look up their own shortcut, and separators are
 * empty. The recording flag comes first throughout: without it, paused and attention have no
 * effect.
 */
#include "app/shell/TrayStatus.h"

#include "app/shell/AppCommand.h"

namespace nolt::TrayStatus {

namespace {
// The menu bar's keys for what a row does; the tray's "New meeting" starts notes, which no menu
// command does.
std::string keysOf(TrayRow::Action action) {
    switch (action) {
        case TrayRow::Action::pauseOrResume:
            return std::string(AppCommands::shortcut(AppCommand::pauseOrResumeRecording));
        case TrayRow::Action::stop: return std::string(AppCommands::shortcut(AppCommand::stopRecording));
        // Every other action shows no shortcut.
        default: return {};
    }
}

TrayRow text(std::string title) {
    return TrayRow{TrayRow::Kind::text, TrayRow::Action::none, std::move(title), false, {}};
}
TrayRow action(TrayRow::Action which, std::string title, bool enabled = true) {
    return TrayRow{TrayRow::Kind::action, which, std::move(title), enabled, {}, keysOf(which)};
}
TrayRow separator() { return TrayRow{TrayRow::Kind::separator, TrayRow::Action::none, {}, false, {}}; }

// Adds the calendar block with its own leading separator, so a hidden block leaves no stray line.
// An empty list shows its message alone; otherwise a note about stale data, if there is one,
// stands above the heading.
void addUpcoming(std::vector<TrayRow>& rows, const UpcomingMenu& menu) {
    if (!menu.shown) return;
    rows.push_back(separator());
    if (menu.items.empty()) {
        rows.push_back(text(menu.empty));
        return;
    }
    if (!menu.stale.empty()) rows.push_back(text(menu.stale));
    rows.push_back(text("Start notes for"));
    for (const UpcomingMenuItem& item : menu.items) {
        // Built directly rather than through action(), because the row needs its event's key to
        // tell which meeting to start.
        rows.push_back(
            TrayRow{TrayRow::Kind::action, TrayRow::Action::startNotesFor, item.title, item.enabled, item.id});
    }
}
}  // namespace

// Attention outranks paused: a paused recording that needs attention gives the attention badge,
// not the paused one.
Badge badge(bool recording, bool paused, bool needsAttention) {
    if (!recording) return Badge::none;
    if (needsAttention) return Badge::attention;
    return paused ? Badge::paused : Badge::recording;
}

std::string_view badgeText(bool recording, bool paused) {
    if (!recording) return "";
    return paused ? "Paused" : "\u25CF";
}

std::string_view accessibleLabel(bool recording, bool paused) {
    if (!recording) return "Nolt";
    return paused ? "Nolt · paused" : "Nolt · recording";
}

// While idle with no calendar block and no update, the rows are "New meeting", a separator,
// "Recording setup" and "Open Nolt".
std::vector<TrayRow> rows(const TrayInputs& inputs) {
    using Action = TrayRow::Action;
    std::vector<TrayRow> rows;
    if (inputs.recording) {
        if (inputs.statusLine) {
            rows.push_back(text(*inputs.statusLine));
            // The warning is shown only beneath a status line; without one it is left out.
            if (inputs.warning) rows.push_back(text(*inputs.warning));
        }
        rows.push_back(action(Action::pauseOrResume, inputs.paused ? "Resume recording" : "Pause recording"));
        rows.push_back(action(Action::stop, "Stop recording"));
        rows.push_back(action(Action::copyDisclosure, "Copy disclosure"));
        rows.push_back(action(Action::markConsent, "Mark consent moment"));
    } else {
        // Greyed out rather than hidden while the audio check runs.
        rows.push_back(action(Action::newMeeting, "New meeting", !inputs.diagnosticRunning));
    }
    addUpcoming(rows, inputs.upcoming);
    if (inputs.updateWaiting) {
        rows.push_back(separator());
        rows.push_back(text(*inputs.updateWaiting));
    }
    rows.push_back(separator());
    rows.push_back(action(Action::recordingSetup, "Recording setup"));
    rows.push_back(action(Action::openApp, "Open Nolt"));
    return rows;
}

std::string_view actionName(TrayRow::Action action) {
    switch (action) {
        case TrayRow::Action::none: return "";
        case TrayRow::Action::pauseOrResume: return "pauseOrResume";
        case TrayRow::Action::stop: return "stop";
        case TrayRow::Action::copyDisclosure: return "copyDisclosure";
        case TrayRow::Action::markConsent: return "markConsent";
        case TrayRow::Action::newMeeting: return "newMeeting";
        case TrayRow::Action::startNotesFor: return "startNotesFor";
        case TrayRow::Action::recordingSetup: return "recordingSetup";
        case TrayRow::Action::openApp: return "openApp";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace nolt::TrayStatus
