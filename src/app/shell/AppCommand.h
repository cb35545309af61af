// The commands of the window's menu bar, in menu order, with their titles, shortcuts and
// enabling rules over a snapshot of the state they read (CommandInputs). Titles use title case
// and end with "…" when they open a window, sheet or panel. Shortcuts are written the desktop's
// way ("Ctrl+N"; the Command key of other systems is Ctrl here and Option is Alt). The File menu
// has no command that opens a second main window; the Settings window opens from the Edit menu
// (with Ctrl+,), where desktop apps here keep it. Pure functions.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/shell/CommandInputs.h"

namespace nolt {

enum class AppCommand {
    // File
    newMeeting,
    importRecordings,
    importGranolaCSV,
    openDemoMeeting,
    recordingRecovery,
    backUpLibrary,
    restoreFromBackup,
    exportMarkdown,
    exportAllMarkdown,
    exportPDF,
    exportDocx,
    exportSRT,
    exportVTT,
    exportConfirmedNotes,
    quit,
    // Edit
    askYourMeetings,
    reviewSpeakers,
    projectHistory,
    reviewedFollowUps,
    reviewSelectedMeeting,
    settings,
    // Recording
    pauseOrResumeRecording,
    stopRecording,
    // Playback
    pauseOrResumeSavedAudio,
    back15Seconds,
    forward15Seconds,
    stopPlayback,
    // Help
    help,
    troubleshooting,
    recordingSetup,
    checkForUpdates,
    sendFeedback,
};

namespace AppCommands {

enum class Menu { file, edit, recording, playback, help };

inline constexpr std::array all{
    AppCommand::newMeeting,
    AppCommand::importRecordings,
    AppCommand::importGranolaCSV,
    AppCommand::openDemoMeeting,
    AppCommand::recordingRecovery,
    AppCommand::backUpLibrary,
    AppCommand::restoreFromBackup,
    AppCommand::exportMarkdown,
    AppCommand::exportAllMarkdown,
    AppCommand::exportPDF,
    AppCommand::exportDocx,
    AppCommand::exportSRT,
    AppCommand::exportVTT,
    AppCommand::exportConfirmedNotes,
    AppCommand::quit,
    AppCommand::askYourMeetings,
    AppCommand::reviewSpeakers,
    AppCommand::projectHistory,
    AppCommand::reviewedFollowUps,
    AppCommand::reviewSelectedMeeting,
    AppCommand::settings,
    AppCommand::pauseOrResumeRecording,
    AppCommand::stopRecording,
    AppCommand::pauseOrResumeSavedAudio,
    AppCommand::back15Seconds,
    AppCommand::forward15Seconds,
    AppCommand::stopPlayback,
    AppCommand::help,
    AppCommand::troubleshooting,
    AppCommand::recordingSetup,
    AppCommand::checkForUpdates,
    AppCommand::sendFeedback,
};

// The stable name views and tests use: "newMeeting", "pauseOrResumeRecording", ...
std::string_view name(AppCommand command);
Menu menu(AppCommand command);
// "File", "Edit", "Recording", "Playback", "Help".
std::string_view menuTitle(Menu menu);
// Whether a separator stands above the command in its menu.
bool separatorBefore(AppCommand command);

std::string_view title(AppCommand command, const CommandInputs& inputs);
// Empty when the command has none.
std::string_view shortcut(AppCommand command);
// A tool tip that names the command's shortcut: `text`, the shortcut in brackets, then `rest`
// ("Create a meeting note (Ctrl+N)"); without a shortcut, `text` then `rest`. So a hint never
// names a key the command does not have.
std::string withShortcut(AppCommand command, std::string_view text, std::string_view rest = {});
bool enabled(AppCommand command, const CommandInputs& inputs);

}  // namespace AppCommands

}  // namespace nolt
