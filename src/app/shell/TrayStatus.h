// The tray item's face and menu: the badge on the brand image (none while idle; red while
// recording, grey while paused, orange when the recording needs attention, which wins over
// paused), the badge's text beside it ("●" while recording, "Paused" when paused, none
// otherwise), its accessible label, and the menu's rows from top to bottom. Rows use sentence case
// without "…". The menu has no row to quit the app. Pure functions over TrayInputs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    bool operator==(const TrayInputs&) const = default;
};

struct TrayRow {
    enum class Kind { text, action, separator };
    // The actions' stable names.
    enum class Action { none, pauseOrResume, stop, copyDisclosure, markConsent, newMeeting, recordingSetup, openApp };

    Kind kind = Kind::text;
    Action action = Action::none;
    std::string title;
    bool enabled = true;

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
