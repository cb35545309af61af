// The Calendar tab's "Calendars" section as rows: per connected account its label, the
// "<source> · 2 of 5 calendars" line, its problem, whether it offers "Connect again" or
// "Try again", its calendars with their choice and the disconnect question; and the texts of the
// connect button and the connection under way.
//
// Pure functions of the center's state and sources; the main thread (as the center's).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/calendar/CalendarCenter.h"

namespace nolt {

struct CalendarChoiceRow {
    std::string id;
    std::string name;
    bool selected = false;
    bool operator==(const CalendarChoiceRow&) const = default;
};

struct CalendarAccountRow {
    std::string id;
    std::string label;
    std::string subtitle;
    std::optional<std::string> problem;
    // "Connect again" beside "Disconnect": the account must be connected anew.
    bool reconnect = false;
    // The "Try again" row: a problem that is no lost connection.
    bool tryAgain = false;
    std::vector<CalendarChoiceRow> calendars;
    // The line under the choice: none found, or none chosen; empty otherwise.
    std::string choiceNote;
    std::string disconnectTitle;
    std::string disconnectMessage;
    bool operator==(const CalendarAccountRow&) const = default;
};

// A signed-in source's connect button.
struct SignInButton {
    std::string kind;
    std::string title;
    // The tooltip and accessible description: what signing in shares, or why this build can't.
    std::string help;
    bool operator==(const SignInButton&) const = default;
};

namespace CalendarAccountRows {

inline constexpr std::string_view localConnectTitle = "Use this computer's calendars";
inline constexpr std::string_view localConnectHelp =
    "Read the calendars in a folder on this computer, such as the one khal or vdirsyncer keeps. Nolt only reads.";

// "Connect again" only where a registered source can connect the account anew.
std::vector<CalendarAccountRow> accounts(const CalendarCenter& center);

// "Connect Google" and "Connect Outlook", for the sources the center has.
std::vector<SignInButton> signInButtons(const CalendarCenter& center);
// Neither Google nor Outlook sign-in is set up in this build.
bool noSignInConfigured(const CalendarCenter& center);

// "Waiting for you to choose the calendar folder…" for this computer's calendars, else the
// browser sign-in's line.
std::string connectingText(const CalendarProviderKind& kind);

}  // namespace CalendarAccountRows

}  // namespace nolt
