#include "app/calendar/CalendarAccountRows.h"

#include <algorithm>

namespace nolt::CalendarAccountRows {

std::vector<CalendarAccountRow> accounts(const CalendarCenter& center) {
    const CalendarCenter::State& state = center.state.get();
    std::vector<CalendarAccountRow> rows;
    for (const CalendarAccountRecord& account : state.settings.accounts) {
        CalendarAccountRow row{.id = account.id, .label = account.label};
        row.subtitle = std::string(account.provider.displayName()) + " · " +
                       std::to_string(account.selectedCalendarIDs.size()) + " of " +
                       std::to_string(account.calendars.size()) + " calendars";
        if (const auto problem = state.problems.find(account.id); problem != state.problems.end()) {
            row.problem = problem->second;
        }
        const bool lost = state.needsReconnect.contains(account.id);
        row.reconnect = lost && center.provider(account.provider) != nullptr;
        row.tryAgain = row.problem.has_value() && !lost;
        for (const CalendarInfo& calendar : account.calendars) {
            row.calendars.push_back({.id = calendar.id,
                                     .name = calendar.name,
                                     .selected = std::ranges::find(account.selectedCalendarIDs, calendar.id) !=
                                                 account.selectedCalendarIDs.end()});
        }
        if (account.calendars.empty()) {
            row.choiceNote = "No calendars found for this account. Try connecting again or check its permissions.";
        } else if (account.selectedCalendarIDs.empty()) {
            row.choiceNote = "Select a calendar to show its meetings in Today.";
        }
        row.disconnectTitle = "Disconnect " + account.label + "?";
        row.disconnectMessage =
            account.provider == CalendarProviderKind::eventKit
                ? "Nolt stops reading your calendar folder and forgets which folder it was. Meetings you already "
                  "recorded keep their invitees."
                : "Nolt deletes its sign-in for this account from your keyring and stops reading its events. "
                  "Meetings you already recorded keep their invitees.";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string connectingText(const CalendarProviderKind& kind) {
    if (kind == CalendarProviderKind::eventKit) return "Waiting for you to choose the calendar folder…";
    return "Finish signing in to " + std::string(kind.displayName()) + " in your browser, then come back here.";
}

}  // namespace nolt::CalendarAccountRows
