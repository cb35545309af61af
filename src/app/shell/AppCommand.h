// The commands of the window's menu bar, in menu order, with their titles, shortcuts and
// enabling rules over a snapshot of the state they read (CommandInputs). Titles use title case
// and end with "…" when they open a window, sheet or panel. Shortcuts are written the desktop's
// way ("Ctrl+N"; the Command key of other systems is Ctrl here and Option is Alt). The File menu
// has no command that opens a second main window; the Settings window opens from the Edit menu
// (with Ctrl+,), where desktop apps here keep it. Pure functions.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/exports/MeetingExportFormat.h"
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
    // Here stands one command per meeting export format, in the formats' order
    // (AppCommands::exportAs), named by the format's key.
    exportConfirmedNotes = exportAllMarkdown + 1 + static_cast<int>(MeetingExportFormats::all.size()),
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

// The value of the first file export command; the formats' commands follow it in their order.
inline constexpr int firstFileExport = static_cast<int>(AppCommand::exportAllMarkdown) + 1;

// The command that exports the selected meeting as `format`.
constexpr AppCommand exportAs(MeetingExportFormat format) {
    return static_cast<AppCommand>(firstFileExport + static_cast<int>(format));
}

// The format a file export command writes; none for the other commands.
constexpr std::optional<MeetingExportFormat> exportFormat(AppCommand command) {
    const int index = static_cast<int>(command) - firstFileExport;
    if (index < 0 || index >= static_cast<int>(MeetingExportFormats::all.size())) return std::nullopt;
    return static_cast<MeetingExportFormat>(index);
}

// Every command in menu order, which is the order of the enumeration.
inline constexpr std::array all = [] {
    std::array<AppCommand, static_cast<std::size_t>(AppCommand::sendFeedback) + 1> commands{};
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i] = static_cast<AppCommand>(i);
    return commands;
}();

// The stable name views and tests use: "newMeeting", "pauseOrResumeRecording", ...
std::string_view name(AppCommand command);
Menu menu(AppCommand command);
// "File", "Edit", "Recording", "Playback", "Help".
std::string_view menuTitle(Menu menu);
// Whether a separator stands above the command in its menu.
bool separatorBefore(AppCommand command);

std::string title(AppCommand command, const CommandInputs& inputs);
// Empty when the command has none.
std::string_view shortcut(AppCommand command);
// A tool tip that names the command's shortcut: `text`, the shortcut in brackets, then `rest`
// ("Create a meeting note (Ctrl+N)"); without a shortcut, `text` then `rest`. So a hint never
// names a key the command does not have.
std::string withShortcut(AppCommand command, std::string_view text, std::string_view rest = {});
bool enabled(AppCommand command, const CommandInputs& inputs);

}  // namespace AppCommands

}  // namespace nolt
