/*
 * Builds the block of upcoming meetings and the tray menu from a calendar overview and compares
 * rows, sentences and buttons word for word. The tests share one fixed clock, `nine`, so a start
 * time relative to it decides whether a meeting reads as started or later. The fixture holds a
 * calendar that is connected, refreshed and selected but has no events; a test changes that
 * calendar and then asks again, since both views are built from whatever it holds at the call.
 * Locale and time zone are pinned to US English and UTC, which keeps the expected times
 * independent of the machine.
 */
#include <gtest/gtest.h>

#include "app/calendar/UpcomingMeetings.h"
#include "app/pipeline/AppActivity.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/text/TimeZone.h"

namespace nolt::test {
namespace {

// 2026-03-02 09:00 UTC, in seconds since 2001.
const Timestamp nine(794'134'800.0);

CalendarEvent event(const std::string& id, double startHours, double lengthHours, std::string title = "Design sync") {
    return CalendarEvent{.id = id,
                         .provider = CalendarProviderKind::google,
                         .accountID = "account",
                         .calendarID = "work",
                         .title = std::move(title),
                         .start = nine + startHours * 3600,
                         .end = nine + (startHours + lengthHours) * 3600};
}

class UpcomingMeetingsTest : public ::testing::Test {
public:
    // Fixed to en_US and UTC because the expected strings spell out times such as 10:00 AM.
    UpcomingMeetings upcoming{"en_US", TimeZone::utc()};
    CalendarOverview calendar{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
    // The block as the app model's activity `work` makes it.
    UpcomingBlock block(const MeetingList& meetings = {}, const AppActivity& work = {}) {
        // Only the active id and the answer of `recordingRuns()` reach the block, so any other
        // activity has to show through that flag. The last argument is the row limit.
        return upcoming.block(calendar, nine, meetings, work.activeID, work.recordingRuns(), 5);
    }
};

TEST_F(UpcomingMeetingsTest, WithoutACalendarConnectedTheBlockShowsNothing) {
    // Comparing with a default block also proves that no sentence or problem text is filled in
    // while `shown` is false.
    const UpcomingBlock none = upcoming.block(CalendarOverview{}, nine, {}, std::nullopt, false, 5);
    EXPECT_EQ(none, UpcomingBlock{});
    EXPECT_FALSE(none.shown);
}

// The two lists test their conditions in different orders: with problems during a refresh the
// block is still checking while the menu says the calendar is unavailable.
TEST_F(UpcomingMeetingsTest, AnEmptyListSaysWhyInTheBlocksAndTheMenusOrder) {
    // The first four fields are the calendar's state; `line` is what the block must say for it and
    // `menuLine` what the menu must say.
    struct Case {
        bool selected;
        bool refreshing;
        bool refreshed;
        bool problem;
        std::string line;
        std::string menuLine;
    };
    // A missing selection wins over everything else, even with a refresh running and a problem
    // present. The fourth case has no refresh running and none finished, and still counts as
    // checking: "No more meetings today" may only appear once a refresh has really completed.
    const Case cases[] = {
        {false, true, false, true, "Choose a calendar in Settings to see meetings here",
         "Choose calendars in Settings"},
        {true, true, true, true, "Checking your calendar…", "Calendar unavailable; check Settings"},
        {true, true, true, false, "Checking your calendar…", "Checking calendars…"},
        {true, false, false, false, "Checking your calendar…", "Checking calendars…"},
        {true, false, true, true, "No meetings available. Check Calendar settings.",
         "Calendar unavailable; check Settings"},
        {true, false, true, false, "No more meetings today", "No more meetings today"},
    };
    for (const Case& c : cases) {
        calendar.hasSelectedCalendars = c.selected;
        calendar.refreshing = c.refreshing;
        calendar.hasRefreshed = c.refreshed;
        // The calendar is shared by all passes, so a problem left from the case before would
        // change the next one.
        calendar.problems.clear();
        if (c.problem) calendar.problems["account"] = "offline";
        const UpcomingBlock shown = block();
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.empty, c.line);
        EXPECT_TRUE(shown.rows.empty());
        const UpcomingMenu menu = upcoming.menu(calendar, nine, false);
        EXPECT_TRUE(menu.shown);
        EXPECT_TRUE(menu.items.empty());
        EXPECT_EQ(menu.empty, c.menuLine) << c.menuLine;
    }
}

TEST_F(UpcomingMeetingsTest, ProblemsSayWhetherToSignInAgain) {
    // The stored text "offline" does not appear in the block; what matters is that a problem
    // exists and whether the account also needs to reconnect.
    calendar.problems["account"] = "offline";
    EXPECT_EQ(block().problem, "Not updated; retrying");
    EXPECT_EQ(block().retryHelp,
              "Nolt couldn't reach your calendar, so these are the meetings from the last update. Try again now.");
    // The problem stays in place, so the reconnect entry alone turns the message from retrying
    // into a failure.
    calendar.needsReconnect.insert("account");
    EXPECT_EQ(block().problem, "Calendar update failed");
    EXPECT_EQ(block().retryHelp, "Try fetching calendars again");
}

TEST_F(UpcomingMeetingsTest, RowsShowTheFirstFiveTheirTimesAndWhatCanBeDone) {
    // Started five minutes before `nine` and still running, with a title of nothing but spaces,
    // which must be replaced by a readable one.
    calendar.upcoming.push_back(event("now", -5.0 / 60, 0.5, "  "));
    calendar.upcoming.back().conference =
        ConferenceLink{.url = "https://meet.example/abc", .kind = ConferenceLink::Kind::other};
    // Six later meetings, at 10:00 to 15:00, make seven with the current one: five rows are shown
    // and two are left for `more`.
    for (int later = 1; later <= 6; ++later)
        calendar.upcoming.push_back(event("later" + std::to_string(later), later, 0.5));
    const UpcomingBlock shown = block();
    ASSERT_EQ(shown.rows.size(), 5u);
    EXPECT_EQ(shown.more, "2 more later today");
    EXPECT_TRUE(shown.empty.empty());
    const UpcomingRow& current = shown.rows[0];
    EXPECT_EQ(current.title, "Untitled meeting");
    EXPECT_TRUE(current.started);
    // The time carries U+202F, a narrow no-break space, before AM; an ordinary space would fail
    // the comparison.
    EXPECT_EQ(current.span, "Now · until 9:25\u202fAM");
    EXPECT_EQ(current.joinName, "Video call");
    // U+2068 and U+2069 isolate the title, so one written right to left cannot reorder the
    // sentence around it.
    EXPECT_EQ(current.startHelp, "Create “\u2068Untitled meeting\u2069” with its invitees and start recording.");
    EXPECT_FALSE(shown.rows[1].started);
    EXPECT_EQ(shown.rows[1].span, "10:00\u202fAM – 10:30\u202fAM");
    EXPECT_EQ(shown.rows[1].joinName, std::nullopt);

    // While another recording runs, nothing can start; the meeting being recorded says so.
    Meeting recorded(nine);
    // Links the recorded meeting to the 10:00 event, which is how row 1, and not the current
    // meeting in row 0, is recognised as the one being recorded.
    MeetingCalendarLink::apply(calendar.upcoming[1], recorded, nine);
    const UpcomingBlock busy = block(MeetingList::of({recorded}), {.activeID = recorded.id});
    EXPECT_TRUE(busy.rows[1].recording);
    EXPECT_FALSE(busy.rows[0].recording);
    for (const UpcomingRow& row : busy.rows) {
        EXPECT_FALSE(row.startEnabled);
        EXPECT_EQ(row.startHelp, "Stop the current recording first.");
    }
    // A meeting that is still being started blocks the rows as well, although no recording is
    // active yet.
    EXPECT_FALSE(block({}, {.startingID = UUID::random()}).rows[0].startEnabled);
}

TEST_F(UpcomingMeetingsTest, TheTrayMenuListsFiveMeetingsToStartNotesForAndIsDisabledWhileBusy) {
    EXPECT_EQ(upcoming.menu(CalendarOverview{}, nine, false), UpcomingMenu{});
    // Began six minutes before `nine`, so the menu puts "Now" where later items have their start
    // time.
    calendar.upcoming.push_back(event("started", -0.1, 1, "  "));
    for (int index = 1; index <= 6; ++index)
        calendar.upcoming.push_back(event("e" + std::to_string(index), index, 0.5));
    const UpcomingMenu menu = upcoming.menu(calendar, nine, false);
    EXPECT_TRUE(menu.shown);
    EXPECT_EQ(menu.stale, "");
    EXPECT_EQ(menu.empty, "");
    ASSERT_EQ(menu.items.size(), 5U);
    EXPECT_EQ(menu.items[0].title, "Now  \u2068Untitled meeting\u2069");
    EXPECT_EQ(menu.items[1].title, "10:00\u202fAM  \u2068Design sync\u2069");
    // The item carries the event's key, which ties a menu choice back to its event.
    EXPECT_EQ(menu.items[1].id, calendar.upcoming[1].key());
    EXPECT_TRUE(menu.items[4].enabled);
    for (const UpcomingMenuItem& item : upcoming.menu(calendar, nine, true).items) EXPECT_FALSE(item.enabled);
    // With meetings to list, a problem goes into `stale`; with an empty list the same problem is
    // told in `empty`.
    calendar.problems["account"] = "offline";
    EXPECT_EQ(upcoming.menu(calendar, nine, false).stale, "Some events may be out of date");
}

}  // namespace
}  // namespace nolt::test
