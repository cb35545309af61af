// The tray item's badge and its text, accessible label and menu rows for idle, recording, paused and
// unhealthy recordings, and with an update waiting; and the keys a row shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell/TrayStatus.h"

namespace nolt {
namespace {

using Badge = TrayStatus::Badge;
using Action = TrayRow::Action;

// Calls TrayStatus's static functions with plain values and compares what comes back with literal
// texts, so the tests need no tray, window or recording. The badge, its text and the label are
// asked for separately from the same flags, while menus are compared as whole ordered lists of
// titles, which titles() flattens. The tests share no state: each builds its own inputs, and
// fields it doesn't name keep their defaults.
TEST(TrayStatus, badgeAndLabelTable) {
    struct Row {
        bool recording, paused, attention;
        Badge badge;
        const char* text;
        const char* label;
    };
    // Without a recording the other two flags count for nothing, as the second row shows. During
    // one, attention outranks paused for the badge only: the fifth row expects the attention badge
    // but still the text "Paused".
    for (const Row& row : std::vector<Row>{
             {false, false, false, Badge::none, "", "Nolt"},
             {false, true, true, Badge::none, "", "Nolt"},
             {true, false, false, Badge::recording, "\u25CF", "Nolt · recording"},
             {true, true, false, Badge::paused, "Paused", "Nolt · paused"},
             {true, true, true, Badge::attention, "Paused", "Nolt · paused"},
             {true, false, true, Badge::attention, "\u25CF", "Nolt · recording"},
         }) {
        EXPECT_EQ(TrayStatus::badge(row.recording, row.paused, row.attention), row.badge);
        // The text and the label take no attention flag, so a recording's health can reach them
        // only through the badge beside them.
        EXPECT_EQ(TrayStatus::badgeText(row.recording, row.paused), row.text);
        EXPECT_EQ(TrayStatus::accessibleLabel(row.recording, row.paused), row.label);
    }
}

// Writes a separator as a dash whatever its title, so one comparison covers both the order of the
// rows and where the menu is divided. Text rows and clickable rows look alike in the result, which
// is why the tests check kind, action and enabled apart from it.
std::vector<std::string> titles(const std::vector<TrayRow>& rows) {
    std::vector<std::string> titles;
    for (const TrayRow& row : rows) titles.push_back(row.kind == TrayRow::Kind::separator ? "—" : row.title);
    return titles;
}

TEST(TrayStatus, idleMenuStartsWithNewMeetingAndHasNoQuit) {
    const std::vector<TrayRow> rows = TrayStatus::rows({});
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"New meeting", "—", "Recording setup", "Open Nolt"}));
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_FALSE(TrayStatus::rows({.diagnosticRunning = true})[0].enabled);
}

TEST(TrayStatus, aRecordingShowsItsHealthAndControls) {
    // The status line and the warning are both set, so each adds a row at the top and the controls
    // begin at index 2. With neither, as in the last check of this test, the pause row is at index
    // 0.
    const TrayInputs unhealthy{.recording = true,
                               .paused = true,
                               .statusLine = "Paused 0:12 · Mic paused · System paused",
                               .warning = "No microphone buffers received for over 5 seconds.",
                               .needsAttention = true};
    const std::vector<TrayRow> rows = TrayStatus::rows(unhealthy);
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"Paused 0:12 · Mic paused · System paused",
                                                      "No microphone buffers received for over 5 seconds.",
                                                      "Resume recording", "Stop recording", "Copy disclosure",
                                                      "Mark consent moment", "—", "Recording setup", "Open Nolt"}));
    EXPECT_EQ(rows[0].kind, TrayRow::Kind::text);
    EXPECT_EQ(rows[2].action, Action::pauseOrResume);
    EXPECT_EQ(TrayStatus::rows({.recording = true})[0].title, "Pause recording");
}

// A row shows the keys of the menu bar's command that does the same; the tray's "New meeting"
// starts notes, which "New Meeting" (Ctrl+N) does not.
TEST(TrayStatus, aRowShowsTheKeysOfTheMenuCommandThatDoesTheSame) {
    struct Case {
        TrayInputs inputs;
        std::string title;
        std::string keys;
    };
    for (const Case& c : std::vector<Case>{{{.recording = true}, "Pause recording", "Ctrl+Shift+P"},
                                           {{.recording = true, .paused = true}, "Resume recording", "Ctrl+Shift+P"},
                                           {{.recording = true}, "Stop recording", ""},
                                           {{.recording = true}, "Copy disclosure", ""},
                                           {{}, "New meeting", ""},
                                           {{}, "Open Nolt", ""}}) {
        const std::vector<TrayRow> rows = TrayStatus::rows(c.inputs);
        // Looked up by title because a row's index depends on the inputs.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TrayRow& r) { return r.title == c.title; });
        // ASSERT rather than EXPECT: it leaves the test here, before the next line would
        // dereference the end iterator.
        ASSERT_NE(row, rows.end()) << c.title;
        EXPECT_EQ(row->shortcut, c.keys) << c.title;
    }
}

TEST(TrayStatus, aWaitingUpdateStandsAboveTheLastSeparator) {
    // Compared with the idle menu, the notice adds two rows, itself and a second separator, so it
    // stands in a group of its own.
    const std::vector<TrayRow> rows =
        TrayStatus::rows({.updateWaiting = "Update ready — installs when this recording ends."});
    EXPECT_EQ(titles(rows),
              (std::vector<std::string>{"New meeting", "—", "Update ready — installs when this recording ends.", "—",
                                        "Recording setup", "Open Nolt"}));
}

TEST(TrayStatus, todaysMeetingsFollowTheRecordingRowsUnderStartNotesFor) {
    // The second event is disabled, yet it must keep its row.
    UpcomingMenu menu{.shown = true,
                      .stale = "Some events may be out of date",
                      .items = {{.id = "a", .title = "Now  Launch review"},
                                {.id = "b", .title = "2:00 PM  Retro", .enabled = false}}};
    std::vector<TrayRow> rows = TrayStatus::rows({.upcoming = menu});
    EXPECT_EQ(titles(rows),
              (std::vector<std::string>{"New meeting", "—", "Some events may be out of date", "Start notes for",
                                        "Now  Launch review", "2:00 PM  Retro", "—", "Recording setup", "Open Nolt"}));
    EXPECT_EQ(rows[3].kind, TrayRow::Kind::text);
    EXPECT_EQ(rows[4].action, Action::startNotesFor);
    // Event rows share one action, so the key, taken from the item's id, tells which event was
    // chosen.
    EXPECT_EQ(rows[4].eventKey, "a");
    EXPECT_FALSE(rows[5].enabled);
    // With no items, the text for the empty case takes the place of both the heading and the
    // events.
    rows = TrayStatus::rows({.upcoming = {.shown = true, .empty = "Checking calendars…"}});
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"New meeting", "—", "Checking calendars…", "—", "Recording setup",
                                                      "Open Nolt"}));
}

}  // namespace
}  // namespace nolt
