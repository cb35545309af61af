// The tray item's face and menu: the badge on the brand image (none while idle; red while
// recording, grey while paused, orange when the recording needs attention, which wins over
// paused), the badge's text beside it ("●" while recording, "Paused" when paused, none
// otherwise), its accessible label, and the menu's rows from top to bottom: the recording's rows or
// "New meeting", today's meetings to start notes for, the waiting update, the setup and the app.
// Rows use sentence case without "…". The menu has no row to quit the app. Pure functions over
// TrayInputs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/calendar/UpcomingMeetings.h"

namespace nolt {

struct TrayInputs {
    // A recording runs (the app model's activeID is set), and is paused.
    bool recording = false;
    bool paused = false;
    // The running recording's health: its live status line, its most pressing warning, and
    // whether it needs attention; none without a health snapshot.
    std::optional<std::string> statusLine;
    std::optional<std::string> warning;
    bool needsAttention = false;
    // The audio check runs.
    bool diagnosticRunning = false;
    // The updater's message while a ready update waits.
    std::optional<std::string> updateWaiting;
    // Today's meetings, when the calendar's rows are offered.
    UpcomingMenu upcoming;

    bool operator==(const TrayInputs&) const = default;
};

struct TrayRow {
    enum class Kind { text, action, separator };
    // The actions' stable names.
    enum class Action {
        none,
        pauseOrResume,
        stop,
        copyDisclosure,
        markConsent,
        newMeeting,
        startNotesFor,
        recordingSetup,
        openApp
    };

    Kind kind = Kind::text;
    Action action = Action::none;
    std::string title;
    bool enabled = true;
    // The calendar event a "Start notes for" row starts (CalendarEvent::key).
    std::string eventKey;
    // The keys of the menu bar's command that does what the row does ("Ctrl+Shift+P"); empty
    // for none.
    std::string shortcut;

    bool operator==(const TrayRow&) const = default;
};

namespace TrayStatus {

enum class Badge { none, recording, paused, attention };

Badge badge(bool recording, bool paused, bool needsAttention);
// "", "●" or "Paused".
std::string_view badgeText(bool recording, bool paused);
// "Nolt", "Nolt · paused" or "Nolt · recording".
std::string_view accessibleLabel(bool recording, bool paused);
std::vector<TrayRow> rows(const TrayInputs& inputs);
std::string_view actionName(TrayRow::Action action);

}  // namespace TrayStatus

}  // namespace nolt
