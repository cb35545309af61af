/*
 * Turns the calendar overview into finished text and flags, block() for the home screen and menu()
 * for the tray. Without accounts both return a default value that is not shown; otherwise they
 * fill rows or pick one sentence for an empty list. Both measure against the `now` passed in and
 * share the formatter made at construction. They take `upcoming` in the order given, neither
 * sorting it nor dropping ended events.
 */
#include "app/calendar/UpcomingMeetings.h"

#include "core/model/MeetingCalendarLink.h"
#include "core/text/OutsideText.h"

namespace nolt {

// Locale and zone are fixed in the formatter, so a change of either needs a new object.
UpcomingMeetings::UpcomingMeetings(std::string_view locale, const TimeZone& zone)
    : time_(DateFormatter::forUse(DateFormatter::Use::timeOfDay, locale, zone)) {}

std::string UpcomingMeetings::span(const CalendarEvent& event, Timestamp now) const {
    // The start itself counts as begun: a meeting from 10:00 to 10:30 shows its range at 9:59 and
    // "Now · until" its end at 10:00.
    if (event.start <= now) return "Now · until " + time_.format(event.end);
    return time_.format(event.start) + " – " + time_.format(event.end);
}

UpcomingBlock UpcomingMeetings::block(const CalendarOverview& calendar, Timestamp now, const MeetingList& meetings,
                                      const std::optional<UUID>& activeID, bool busy, std::size_t limit) const {
    UpcomingBlock block;
    if (!calendar.hasAccounts) return block;
    block.shown = true;
    block.refreshing = calendar.refreshing;
    if (!calendar.problems.empty()) {
        // needsReconnect only chooses the wording; without an entry in `problems` no problem line
        // appears. The rows below are filled either way.
        const bool reconnect = !calendar.needsReconnect.empty();
        block.problem = reconnect ? "Calendar update failed" : "Not updated; retrying";
        block.retryHelp = reconnect ? "Try fetching calendars again"
                                    : "Nolt couldn't reach your calendar, so these are the meetings from the last "
                                      "update. Try again now.";
    }
    for (std::size_t index = 0; index < calendar.upcoming.size() && index < limit; ++index) {
        const CalendarEvent& event = calendar.upcoming[index];
        UpcomingRow row{
            .id = event.key(), .title = event.meetingTitle(), .span = span(event, now), .started = event.start <= now};
        if (event.conference) {
            row.joinName = std::string(ConferenceLink::displayName(event.conference->kind));
            row.joinURL = event.conference->url;
        }
        // The first meeting linked to the event decides, and later ones are not looked at. Without
        // an activeID the comparison is false, so no row is marked as recording.
        for (const Meeting& meeting : meetings) {
            if (!MeetingCalendarLink::isLinked(meeting, event)) continue;
            row.recording = activeID == meeting.id;
            break;
        }
        row.startEnabled = !busy;
        row.startHelp =
            busy ? "Stop the current recording first."
                 : "Create “" + OutsideText::isolated(row.title) + "” with its invitees and start recording.";
        block.rows.push_back(std::move(row));
    }
    // Five meetings with a limit of 3 give "2 more later today". The check also keeps the unsigned
    // subtraction from wrapping.
    if (calendar.upcoming.size() > limit) {
        block.more = std::to_string(calendar.upcoming.size() - limit) + " more later today";
    }
    // The order decides when several reasons hold: no selected calendar comes first, then a
    // refresh running or not yet done once, then problems. "No more meetings today" is left for a
    // completed refresh without problems.
    if (calendar.upcoming.empty()) {
        if (!calendar.hasSelectedCalendars) {
            block.empty = "Choose a calendar in Settings to see meetings here";
        } else if (calendar.refreshing || !calendar.hasRefreshed) {
            block.empty = "Checking your calendar…";
        } else if (!calendar.problems.empty()) {
            block.empty = "No meetings available. Check Calendar settings.";
        } else {
            block.empty = "No more meetings today";
        }
    }
    return block;
}

UpcomingMenu UpcomingMeetings::menu(const CalendarOverview& calendar, Timestamp now, bool busy) const {
    UpcomingMenu menu;
    if (!calendar.hasAccounts) return menu;
    menu.shown = true;
    if (!calendar.upcoming.empty()) {
        if (!calendar.problems.empty()) menu.stale = "Some events may be out of date";
        // Of seven meetings the first five become items; unlike block(), the menu gives no count
        // of the other two.
        for (std::size_t index = 0; index < calendar.upcoming.size() && index < menuLimit; ++index) {
            const CalendarEvent& event = calendar.upcoming[index];
            const std::string when = event.start <= now ? "Now" : time_.format(event.start);
            menu.items.push_back(UpcomingMenuItem{.id = event.key(),
                                                  .title = when + "  " + OutsideText::isolated(event.meetingTitle()),
                                                  .enabled = !busy});
        }
    } else if (!calendar.hasSelectedCalendars) {
        menu.empty = "Choose calendars in Settings";
    } else if (!calendar.problems.empty()) {
        // Problems are tested before refreshing here, the reverse of block(). While a failed
        // calendar is fetched again, the menu says it is unavailable and the home screen says
        // "Checking your calendar…".
        menu.empty = "Calendar unavailable; check Settings";
    } else if (calendar.refreshing || !calendar.hasRefreshed) {
        menu.empty = "Checking calendars…";
    } else {
        menu.empty = "No more meetings today";
    }
    return menu;
}

}  // namespace nolt
