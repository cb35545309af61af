// The menu commands' enabling rules and titles, as a table over the state they read.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/shell/AppCommand.h"

namespace nolt {
namespace {

using C = AppCommand;

// Checks the rules that turn a snapshot of the app's state into each command's enabled flag and
// title, together with the fixed menus, shortcuts and hints. CommandInputs is plain data, so
// nothing has to run: a test names the fields that matter, leaves the others at their defaults and
// asks AppCommands. A row pairs such a state with the exact set of commands that must be disabled
// in it, and whatever the set leaves out must be enabled. The export commands are derived from the
// format list, so a new format enters these expectations by itself.
struct Row {
    const char* state;
    CommandInputs inputs;
    std::set<C> disabled;
};

// Without loaded audio all four are disabled. While audio loads only the two 15-second jumps are,
// and after a player failure the pause command joins them, which leaves stopPlayback as the way
// out. Those rows therefore list commands one by one instead of using this set.
const std::set<C> playbackCommands{C::pauseOrResumeSavedAudio, C::back15Seconds, C::forward15Seconds, C::stopPlayback};

// Gives the union of both sets. The first is taken by value, so the shared sets stay unchanged and
// calls can be nested. A command found in both counts once: {x} with {x, y} gives {x, y}.
std::set<C> with(std::set<C> a, const std::set<C>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// One command per meeting export format, in the formats' order.
const std::vector<C> fileExports = [] {
    // Variables at namespace scope in one file are initialized in the order they are written, so
    // this list must stay above selectionExports, which copies from it.
    std::vector<C> commands;
    for (const MeetingExportFormat format : MeetingExportFormats::all)
        commands.push_back(AppCommands::exportAs(format));
    return commands;
}();

// Disabled without a selected meeting, and without a meeting that is not a demo.
const std::set<C> selectionExports =
    with({C::exportMarkdown, C::exportConfirmedNotes}, {fileExports.begin(), fileExports.end()});
// Export All depends on the library and the others on the selection, so the two conditions move
// separately. With a meeting selected and no exportable meetings only Export All is disabled; with
// exportable meetings and no selection it is the only one enabled.
const std::set<C> exportCommands = with(selectionExports, {C::exportAllMarkdown});

// The selection rows separate two rules. Reviewing speakers needs a transcript, and stays enabled
// while another meeting records. Reviewing the selected meeting needs notes and no meeting work
// running: with notes, a transcript and meetingWorkRuns set it is disabled, and without notes it
// is disabled even when nothing runs.
TEST(AppCommands, enablingTable) {
    // What stays disabled in every row unless the row's state enables it.
    const std::set<C> idleDisabled = with(
        {C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting, C::checkForUpdates},
        playbackCommands);
    // The update check is disabled in one case only: updates are on and no check can start. With
    // updatesOff = false and canCheckForUpdates unset it is disabled; setting either to true
    // enables it. Pause and stop need a recording that is not already stopping, so recording =
    // true enables both and adding stopping = true disables both again.
    const std::vector<Row> rows{
        {"nothing runs, updates on but checking", {.updatesOff = false}, with(idleDisabled, exportCommands)},
        {"updates off: the command says why",
         {.updatesOff = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting},
                   playbackCommands),
              exportCommands)},
        {"a check may start",
         {.updatesOff = false, .canCheckForUpdates = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting},
                   playbackCommands),
              exportCommands)},
        {"recording",
         {.recording = true, .updatesOff = false, .canCheckForUpdates = true},
         with(with({C::reviewSpeakers, C::reviewSelectedMeeting}, playbackCommands), exportCommands)},
        {"stopping",
         {.recording = true, .stopping = true, .updatesOff = false, .canCheckForUpdates = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting},
                   playbackCommands),
              exportCommands)},
        {"a meeting with notes and transcript selected",
         {.meetingSelected = true, .selectedHasNotes = true, .selectedHasTranscript = true, .canCheckForUpdates = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording}, playbackCommands), {C::exportAllMarkdown})},
        {"selected without notes",
         {.meetingSelected = true, .selectedHasTranscript = true, .canCheckForUpdates = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSelectedMeeting}, playbackCommands),
              {C::exportAllMarkdown})},
        {"selected while another meeting records",
         {.recording = true,
          .meetingWorkRuns = true,
          .meetingSelected = true,
          .selectedHasNotes = true,
          .selectedHasTranscript = true,
          .canCheckForUpdates = true},
         with(with({C::reviewSelectedMeeting}, playbackCommands), {C::exportAllMarkdown})},
        {"selected while another meeting is processed",
         {.meetingWorkRuns = true, .meetingSelected = true, .selectedHasNotes = true, .canCheckForUpdates = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting},
                   playbackCommands),
              {C::exportAllMarkdown})},
        {"audio loaded",
         {.playbackLoaded = true, .canCheckForUpdates = true},
         with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting},
              exportCommands)},
        {"audio loading",
         {.playbackLoaded = true, .playbackLoading = true, .canCheckForUpdates = true},
         with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting,
               C::back15Seconds, C::forward15Seconds},
              exportCommands)},
        {"player failed",
         {.playbackLoaded = true, .playbackFailed = true, .canCheckForUpdates = true},
         with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting,
               C::pauseOrResumeSavedAudio, C::back15Seconds, C::forward15Seconds},
              exportCommands)},
        {"a meeting that is not a demo in the library",
         {.exportableMeetings = true, .canCheckForUpdates = true},
         with(with({C::pauseOrResumeRecording, C::stopRecording, C::reviewSpeakers, C::reviewSelectedMeeting},
                   playbackCommands),
              selectionExports)},
    };
    for (const Row& row : rows) {
        // Every command is tried against every row, so a rule that enables too much fails just
        // like one that disables too much. A newly added command must be enabled in all these
        // states or be entered in the sets.
        for (C command : AppCommands::all) {
            EXPECT_EQ(AppCommands::enabled(command, row.inputs), !row.disabled.contains(command))
                << row.state << ": " << AppCommands::name(command);
        }
    }
}

// New Meeting stays enabled during a backup or restore. The refusal comes later, from the shell
// model's createMeeting, which answers with a message about the running operation.
TEST(AppCommands, theBackupCommandsWaitWhileABackupOrRestoreRuns) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "idle");
        EXPECT_EQ(AppCommands::enabled(C::backUpLibrary, {.libraryOperation = running}), !running);
        EXPECT_EQ(AppCommands::enabled(C::restoreFromBackup, {.libraryOperation = running}), !running);
        EXPECT_TRUE(AppCommands::enabled(C::newMeeting, {.libraryOperation = running}));
    }
}

// The two titles start from opposite sides. A recording counts as running unless it is marked
// paused, so it offers Pause by default; loaded audio counts as paused unless it is marked
// playing, so it offers Resume by default.
TEST(AppCommands, titlesFollowPausingAndPlaying) {
    EXPECT_EQ(AppCommands::title(C::pauseOrResumeRecording, {.recording = true}), "Pause Recording");
    EXPECT_EQ(AppCommands::title(C::pauseOrResumeRecording, {.recording = true, .recordingPaused = true}),
              "Resume Recording");
    EXPECT_EQ(AppCommands::title(C::pauseOrResumeSavedAudio, {.playbackLoaded = true}), "Resume Saved Audio");
    EXPECT_EQ(AppCommands::title(C::pauseOrResumeSavedAudio, {.playbackLoaded = true, .playbackPlaying = true}),
              "Pause Saved Audio");
}

TEST(AppCommands, menusShortcutsAndWording) {
    EXPECT_EQ(AppCommands::shortcut(C::newMeeting), "Ctrl+N");
    EXPECT_EQ(AppCommands::shortcut(C::pauseOrResumeRecording), "Ctrl+Shift+P");
    EXPECT_EQ(AppCommands::shortcut(C::back15Seconds), "Ctrl+Alt+Left");
    // A command without a shortcut gives empty text, not a placeholder. The hints rely on this to
    // leave out the brackets.
    EXPECT_EQ(AppCommands::shortcut(C::stopRecording), "");
    EXPECT_EQ(AppCommands::menu(C::stopRecording), AppCommands::Menu::recording);
    // Every command has a unique name, and exactly the ones that open something end with "…".
    std::set<std::string_view> names;
    const std::set<C> opening =
        with({C::importRecordings, C::importGranolaCSV, C::recordingRecovery, C::backUpLibrary, C::restoreFromBackup,
              C::exportMarkdown, C::exportAllMarkdown, C::exportConfirmedNotes, C::askYourMeetings, C::reviewSpeakers,
              C::projectHistory, C::reviewedFollowUps, C::reviewSelectedMeeting, C::settings, C::recordingSetup,
              C::checkForUpdates, C::sendFeedback},
             {fileExports.begin(), fileExports.end()});
    for (C command : AppCommands::all) {
        // insert reports false for a name already present, which catches duplicates. The set holds
        // views, so name() has to return text that outlives the call.
        EXPECT_TRUE(names.insert(AppCommands::name(command)).second);
        // The ending is the single ellipsis character, compared as its UTF-8 bytes, so a title
        // ending in three separate dots would not match. Titles are taken with default inputs, the
        // state in which nothing runs. The comparison works both ways: a listed command must have
        // the ending and an unlisted one must not.
        EXPECT_EQ(AppCommands::title(command, {}).ends_with("…"), opening.contains(command))
            << AppCommands::name(command);
    }
    // The File menu opens no second main window: its commands are these.
    std::vector<C> file;
    // The commands are collected in the order of AppCommands::all, so the comparison below checks
    // their order in the menu as well as which ones are there.
    for (C command : AppCommands::all) {
        if (AppCommands::menu(command) == AppCommands::Menu::file) file.push_back(command);
    }
    std::vector<C> expected{C::newMeeting,        C::importRecordings,  C::importGranolaCSV,
                            C::openDemoMeeting,   C::recordingRecovery, C::backUpLibrary,
                            C::restoreFromBackup, C::exportMarkdown,    C::exportAllMarkdown};
    expected.insert(expected.end(), fileExports.begin(), fileExports.end());
    expected.insert(expected.end(), {C::exportConfirmedNotes, C::quit});
    EXPECT_EQ(file, expected);
}

TEST(AppCommands, eachExportFormatIsACommandNamedAndTitledByItsFormat) {
    // The formats' commands stand between "Export All as Markdown…" and the package, a line above
    // the first, each answering its own format.
    ASSERT_EQ(fileExports.size(), MeetingExportFormats::all.size());
    for (std::size_t i = 0; i < fileExports.size(); ++i) {
        const MeetingExportFormat format = MeetingExportFormats::all[i];
        const C command = fileExports[i];
        EXPECT_EQ(AppCommands::exportFormat(command), format);
        // The format's key serves as the command's name, so a key shared by two formats, or equal
        // to another command's name, would break the uniqueness checked in the test above.
        EXPECT_EQ(AppCommands::name(command), MeetingExportFormats::key(format));
        EXPECT_EQ(AppCommands::title(command, {}), MeetingExportFormats::menuTitle(format));
        EXPECT_EQ(AppCommands::shortcut(command), "");
        EXPECT_EQ(AppCommands::separatorBefore(command), i == 0);
    }
    // The first two also export, but belong to no format in the list, so they must answer with no
    // value rather than with some default format.
    for (C other : {C::exportAllMarkdown, C::exportConfirmedNotes, C::newMeeting, C::sendFeedback}) {
        EXPECT_EQ(AppCommands::exportFormat(other), std::nullopt) << AppCommands::name(other);
    }
    // Holds both ends of the list in place: a command added before New Meeting or after Send
    // Feedback fails here.
    EXPECT_EQ(AppCommands::all.front(), C::newMeeting);
    EXPECT_EQ(AppCommands::all.back(), C::sendFeedback);
}

TEST(AppCommands, hintsNameTheDesktopsKeysOfTheCommandsOwnShortcut) {
    // The hint is the text, then the shortcut in brackets, then the rest, so the rest brings its
    // own punctuation. "Ask your meetings" and ": decisions…" become "Ask your meetings (Ctrl+K):
    // decisions…". Stop Recording has no shortcut, and its text comes back without brackets or a
    // trailing space.
    struct Case {
        C command;
        const char* text;
        const char* rest;
        const char* hint;
    };
    const std::vector<Case> cases{
        {C::newMeeting, "Create a meeting note", ". Recording starts only when you choose Record.",
         "Create a meeting note (Ctrl+N). Recording starts only when you choose Record."},
        {C::importRecordings, "Import audio or video you already have", "",
         "Import audio or video you already have (Ctrl+Shift+I)"},
        {C::askYourMeetings, "Ask your meetings", ": decisions, action items and passages across meetings",
         "Ask your meetings (Ctrl+K): decisions, action items and passages across meetings"},
        {C::stopRecording, "Stop the recording", "", "Stop the recording"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppCommands::withShortcut(c.command, c.text, c.rest), c.hint);
    // No key name of another system is ever shown.
    for (C command : AppCommands::all) {
        // The text "x" contains none of the symbols searched for, so one that is found can only
        // have come from the shortcut.
        const std::string hint = AppCommands::withShortcut(command, "x");
        for (const char* mac : {"⌘", "⇧", "⌥", "⌃"}) EXPECT_EQ(hint.find(mac), std::string::npos) << hint;
    }
}

TEST(AppCommands, settingsOpensFromTheEditMenu) {
    // Settings opens its window from the Edit menu with the desktop's shortcut, in a group of its own.
    EXPECT_EQ(AppCommands::menu(C::settings), AppCommands::Menu::edit);
    // The comma is the key itself, not a separator waiting for another key.
    EXPECT_EQ(AppCommands::shortcut(C::settings), "Ctrl+,");
    EXPECT_TRUE(AppCommands::separatorBefore(C::settings));
}

}  // namespace
}  // namespace nolt
