/*
 * Holds the facts about the app's menu commands: key, menu, title, shortcut, and whether a command
 * can be used now. These are free functions without state; what varies at run time comes in
 * through CommandInputs. Commands that stand for an export format are recognised first through
 * exportFormat(), which is why the switches have no cases for them and a new format needs none.
 * Other commands are listed by hand, so adding one means going through the functions in turn: a
 * forgotten case does not fail but falls to that function's fallback.
 */
#include "app/shell/AppCommand.h"

#include "app/playback/SavedAudioPlayback.h"

namespace nolt::AppCommands {

// An export command takes its format's key; the others are spelled like their enumerator, so
// AppCommand::settings gives "settings". A command without a case gets an empty name.
std::string_view name(AppCommand command) {
    if (const std::optional<MeetingExportFormat> format = exportFormat(command)) {
        return MeetingExportFormats::key(*format);
    }
    switch (command) {
        case AppCommand::newMeeting: return "newMeeting";
        case AppCommand::importRecordings: return "importRecordings";
        case AppCommand::importGranolaCSV: return "importGranolaCSV";
        case AppCommand::openDemoMeeting: return "openDemoMeeting";
        case AppCommand::recordingRecovery: return "recordingRecovery";
        case AppCommand::backUpLibrary: return "backUpLibrary";
        case AppCommand::restoreFromBackup: return "restoreFromBackup";
        case AppCommand::exportMarkdown: return "exportMarkdown";
        case AppCommand::exportAllMarkdown: return "exportAllMarkdown";
        case AppCommand::exportConfirmedNotes: return "exportConfirmedNotes";
        case AppCommand::quit: return "quit";
        case AppCommand::askYourMeetings: return "askYourMeetings";
        case AppCommand::reviewSpeakers: return "reviewSpeakers";
        case AppCommand::projectHistory: return "projectHistory";
        case AppCommand::reviewedFollowUps: return "reviewedFollowUps";
        case AppCommand::reviewSelectedMeeting: return "reviewSelectedMeeting";
        case AppCommand::settings: return "settings";
        case AppCommand::pauseOrResumeRecording: return "pauseOrResumeRecording";
        case AppCommand::stopRecording: return "stopRecording";
        case AppCommand::pauseOrResumeSavedAudio: return "pauseOrResumeSavedAudio";
        case AppCommand::back15Seconds: return "back15Seconds";
        case AppCommand::forward15Seconds: return "forward15Seconds";
        case AppCommand::stopPlayback: return "stopPlayback";
        case AppCommand::help: return "help";
        case AppCommand::troubleshooting: return "troubleshooting";
        case AppCommand::recordingSetup: return "recordingSetup";
        case AppCommand::checkForUpdates: return "checkForUpdates";
        case AppCommand::sendFeedback: return "sendFeedback";
    }
    return {};
}

Menu menu(AppCommand command) {
    // Puts the export formats in the File menu, beside the Markdown and confirmed notes exports
    // listed below.
    if (exportFormat(command)) return Menu::file;
    switch (command) {
        case AppCommand::newMeeting:
        case AppCommand::importRecordings:
        case AppCommand::importGranolaCSV:
        case AppCommand::openDemoMeeting:
        case AppCommand::recordingRecovery:
        case AppCommand::backUpLibrary:
        case AppCommand::restoreFromBackup:
        case AppCommand::exportMarkdown:
        case AppCommand::exportAllMarkdown:
        case AppCommand::exportConfirmedNotes:
        case AppCommand::quit: return Menu::file;
        case AppCommand::askYourMeetings:
        case AppCommand::reviewSpeakers:
        case AppCommand::projectHistory:
        case AppCommand::reviewedFollowUps:
        case AppCommand::reviewSelectedMeeting:
        case AppCommand::settings: return Menu::edit;
        case AppCommand::pauseOrResumeRecording:
        case AppCommand::stopRecording: return Menu::recording;
        case AppCommand::pauseOrResumeSavedAudio:
        case AppCommand::back15Seconds:
        case AppCommand::forward15Seconds:
        case AppCommand::stopPlayback: return Menu::playback;
        case AppCommand::help:
        case AppCommand::troubleshooting:
        case AppCommand::recordingSetup:
        case AppCommand::checkForUpdates:
        case AppCommand::sendFeedback: return Menu::help;
    }
    // Reached only by a command that has no case above, which then shows up in the Help menu.
    return Menu::help;
}

std::string_view menuTitle(Menu menu) {
    switch (menu) {
        case Menu::file: return "File";
        case Menu::edit: return "Edit";
        case Menu::recording: return "Recording";
        case Menu::playback: return "Playback";
        case Menu::help: return "Help";
    }
    return {};
}

// True for a command that starts a new group in its menu. The answer looks at the command alone
// and not at its neighbours, so it fits only while these commands stand first in their groups;
// moving one in the menu can mean changing this list. Of the export formats just the first in the
// list gets a separator, so reordering the formats moves the line with them. That list must not be
// empty, since front() is taken from it.
bool separatorBefore(AppCommand command) {
    return command == AppCommand::quit || command == AppCommand::backUpLibrary ||
           command == AppCommand::exportMarkdown || command == exportAs(MeetingExportFormats::all.front()) ||
           command == AppCommand::exportConfirmedNotes || command == AppCommand::settings ||
           command == AppCommand::checkForUpdates || command == AppCommand::sendFeedback;
}

// Just the two pause-or-resume commands read the inputs; the other titles stay the same. The
// titles contain the one-character ellipsis, which is not ASCII, so they have to be decoded as
// UTF-8 for display.
std::string title(AppCommand command, const CommandInputs& inputs) {
    if (const std::optional<MeetingExportFormat> format = exportFormat(command)) {
        return std::string(MeetingExportFormats::menuTitle(*format));
    }
    switch (command) {
        case AppCommand::newMeeting: return "New Meeting";
        case AppCommand::importRecordings: return "Import Recordings…";
        case AppCommand::importGranolaCSV: return "Import Granola CSV…";
        case AppCommand::openDemoMeeting: return "Open Demo Meeting";
        case AppCommand::recordingRecovery: return "Recording Recovery…";
        case AppCommand::backUpLibrary: return "Back Up Library…";
        case AppCommand::restoreFromBackup: return "Restore from Backup…";
        case AppCommand::exportMarkdown: return "Export as Markdown…";
        case AppCommand::exportAllMarkdown: return "Export All as Markdown…";
        case AppCommand::exportConfirmedNotes: return "Confirmed Notes Package…";
        case AppCommand::quit: return "Quit";
        case AppCommand::askYourMeetings: return "Ask Your Meetings…";
        case AppCommand::reviewSpeakers: return "Review Speakers…";
        case AppCommand::projectHistory: return "Project History…";
        case AppCommand::reviewedFollowUps: return "Reviewed Follow-ups…";
        case AppCommand::reviewSelectedMeeting: return "Review Selected Meeting…";
        case AppCommand::settings: return "Settings…";
        // Names what the command will do next, not the present state: a paused recording offers
        // "Resume Recording". With no recording at all it reads "Pause Recording", and enabled()
        // is what turns it off.
        case AppCommand::pauseOrResumeRecording: return inputs.recordingPaused ? "Resume Recording" : "Pause Recording";
        case AppCommand::stopRecording: return "Stop Recording";
        case AppCommand::pauseOrResumeSavedAudio:
            // Anything but playing reads as "Resume Saved Audio", including when no audio is
            // loaded.
            return inputs.playbackPlaying ? "Pause Saved Audio" : "Resume Saved Audio";
        // The number follows the player's skip constant, so the title stays true if that changes,
        // while the enumerator and the key from name() keep their 15. The constant has to be an
        // integer: std::to_string would write a floating-point 15 as "15.000000".
        case AppCommand::back15Seconds: return "Back " + std::to_string(SavedAudioPlayback::skipSeconds) + " Seconds";
        case AppCommand::forward15Seconds:
            return "Forward " + std::to_string(SavedAudioPlayback::skipSeconds) + " Seconds";
        case AppCommand::stopPlayback: return "Stop Playback";
        case AppCommand::help: return "Nolt Help";
        case AppCommand::troubleshooting: return "Troubleshooting";
        case AppCommand::recordingSetup: return "Recording Setup…";
        case AppCommand::checkForUpdates: return "Check for Updates…";
        case AppCommand::sendFeedback: return "Send Feedback…";
    }
    return {};
}

// Empty means the command has no shortcut, which includes the export formats. The key combinations
// here are all different and must stay so, because Qt treats a shortcut shared by two enabled
// actions as ambiguous and triggers neither. The text is also shown to the user by withShortcut().
std::string_view shortcut(AppCommand command) {
    switch (command) {
        case AppCommand::newMeeting: return "Ctrl+N";
        case AppCommand::importRecordings: return "Ctrl+Shift+I";
        case AppCommand::recordingRecovery: return "Ctrl+Shift+R";
        case AppCommand::exportMarkdown: return "Ctrl+Shift+E";
        case AppCommand::exportAllMarkdown: return "Ctrl+Alt+Shift+E";
        case AppCommand::quit: return "Ctrl+Q";
        case AppCommand::askYourMeetings: return "Ctrl+K";
        case AppCommand::reviewedFollowUps: return "Ctrl+Shift+F";
        case AppCommand::reviewSelectedMeeting: return "Ctrl+Alt+R";
        case AppCommand::settings: return "Ctrl+,";
        case AppCommand::pauseOrResumeRecording: return "Ctrl+Shift+P";
        case AppCommand::pauseOrResumeSavedAudio: return "Ctrl+Alt+Space";
        case AppCommand::back15Seconds: return "Ctrl+Alt+Left";
        case AppCommand::forward15Seconds: return "Ctrl+Alt+Right";
        case AppCommand::stopPlayback: return "Ctrl+Alt+.";
        case AppCommand::help: return "Ctrl+?";
        default: return {};
    }
}

// Builds a hint with the keys between the text and the rest: settings with "Open Settings" and "."
// gives "Open Settings (Ctrl+,).". For a command without a shortcut, such as stopRecording, the
// brackets are left out and the two parts are simply joined.
std::string withShortcut(AppCommand command, std::string_view text, std::string_view rest) {
    std::string hint(text);
    if (const std::string_view keys = shortcut(command); !keys.empty()) hint.append(" (").append(keys).append(")");
    return hint.append(rest);
}

// A command without a case is enabled at all times, so a new one that depends on some state needs
// its own case here.
bool enabled(AppCommand command, const CommandInputs& inputs) {
    // A recording that is being stopped can be neither paused nor stopped a second time, even
    // while it still counts as recording.
    const bool recordingControllable = inputs.recording && !inputs.stopping;
    if (exportFormat(command)) return inputs.meetingSelected;
    switch (command) {
        case AppCommand::reviewSpeakers: return inputs.meetingSelected && inputs.selectedHasTranscript;
        case AppCommand::exportMarkdown:
        case AppCommand::exportConfirmedNotes: return inputs.meetingSelected;
        // Covers the whole library, so it does not depend on a selected meeting as the other
        // exports do.
        case AppCommand::exportAllMarkdown: return inputs.exportableMeetings;
        case AppCommand::reviewSelectedMeeting:
            // Needs notes to review, and waits while other work on a meeting runs.
            return inputs.meetingSelected && inputs.selectedHasNotes && !inputs.meetingWorkRuns;
        case AppCommand::pauseOrResumeRecording:
        case AppCommand::stopRecording: return recordingControllable;
        // Allowed while the audio is still loading, unlike the two skip commands below.
        case AppCommand::pauseOrResumeSavedAudio: return inputs.playbackLoaded && !inputs.playbackFailed;
        case AppCommand::back15Seconds:
        case AppCommand::forward15Seconds:
            return inputs.playbackLoaded && !inputs.playbackLoading && !inputs.playbackFailed;
        // Stays available while loading and after a failure, when skipping is off, so loaded
        // playback can be ended in those states too.
        case AppCommand::stopPlayback: return inputs.playbackLoaded;
        // With updates switched off the command stays enabled. It is disabled in one case only:
        // updates are on but a check is not possible at the moment.
        case AppCommand::checkForUpdates: return inputs.updatesOff || inputs.canCheckForUpdates;
        // While one runs; the commands themselves refuse too.
        case AppCommand::backUpLibrary:
        case AppCommand::restoreFromBackup: return !inputs.libraryOperation;
        default: return true;
    }
}

}  // namespace nolt::AppCommands
