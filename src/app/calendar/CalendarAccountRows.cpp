/*
 * Builds plain row values for the calendar settings from the center's current state, copying the
 * strings so that the rows don't point back into it. accounts() joins the stored accounts with the
 * problem map and the reconnect set by account id, while the sign-in functions ask the center's
 * sources whether they are present and usable. Nothing is cached or changed here, so a caller has
 * to ask again after the state changes.
 */
#include "app/calendar/CalendarAccountRows.h"

#include "core/text/OutsideText.h"

#include <algorithm>
#include <array>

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
        // A lost account whose kind has no source gets neither offer: reconnect is false because
        // provider() gives null, and tryAgain is false because the account is lost.
        row.reconnect = lost && center.provider(account.provider) != nullptr;
        row.tryAgain = row.problem.has_value() && !lost;
        for (const CalendarInfo& calendar : account.calendars) {
            row.calendars.push_back({.id = calendar.id,
                                     .name = calendar.name,
                                     .selected = std::ranges::find(account.selectedCalendarIDs, calendar.id) !=
                                                 account.selectedCalendarIDs.end()});
        }
        // The empty list is tested first, since an account without calendars usually has nothing
        // selected either and would be told to select from nothing.
        if (account.calendars.empty()) {
            row.choiceNote = "No calendars found for this account. Try connecting again or check its permissions.";
        } else if (account.selectedCalendarIDs.empty()) {
            row.choiceNote = "Select a calendar to show its meetings in Today.";
        }
        // The label came from the source with the connection, so it goes through isolated() before
        // it is joined to the question's own words.
        row.disconnectTitle = "Disconnect " + OutsideText::isolated(account.label) + "?";
        row.disconnectMessage =
            account.provider == CalendarProviderKind::localCalendar
                ? "Nolt stops reading your calendar folder and forgets which folder it was. Meetings you already "
                  "recorded keep their invitees."
                : "Nolt deletes its sign-in for this account from your keyring and stops reading its events. "
                  "Meetings you already recorded keep their invitees.";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SignInButton> signInButtons(const CalendarCenter& center) {
    struct Known {
        CalendarProviderKind kind;
        std::string_view title;
        std::string_view help;
    };
    const Known known[] = {
        {CalendarProviderKind::google, "Connect Google",
         "Sign in with Google in your browser. Nolt asks only to see your calendar list and events."},
        {CalendarProviderKind::microsoft, "Connect Outlook",
         "Sign in with a Microsoft work, school or personal account in your browser. Nolt asks only to read "
         "calendars."},
    };
    std::vector<SignInButton> buttons;
    for (const Known& source : known) {
        // A kind without a source gets no button. A source that is there but can't be used keeps
        // its button, and its reason takes the place of the help text.
        const CalendarProvider* provider = center.provider(source.kind);
        if (!provider) continue;
        buttons.push_back({.kind = std::string(source.kind.rawValue),
                           .title = std::string(source.title),
                           .help = provider->unavailableReason().value_or(std::string(source.help))});
    }
    return buttons;
}

bool noSignInConfigured(const CalendarCenter& center) {
    // A missing source counts as not configured, just like one that gives a reason. With Google
    // unavailable and Outlook ready the result is false, because one usable sign-in is enough.
    return std::ranges::none_of(std::array{CalendarProviderKind::google, CalendarProviderKind::microsoft},
                                [&](const CalendarProviderKind& kind) {
                                    const CalendarProvider* provider = center.provider(kind);
                                    return provider && !provider->unavailableReason();
                                });
}

std::string connectingText(const CalendarProviderKind& kind) {
    if (kind == CalendarProviderKind::localCalendar) return "Waiting for you to choose the calendar folder…";
    return "Finish signing in to " + std::string(kind.displayName()) + " in your browser, then come back here.";
}

}  // namespace nolt::CalendarAccountRows
