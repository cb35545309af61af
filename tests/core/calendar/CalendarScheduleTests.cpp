/*
 * Checks how a list of calendar events becomes today's meetings and reminders, with the day's
 * times built in Berlin. The occurrence key comes first, because it decides which events collapse
 * into one and which have already been reminded of. The filter, the day's list and the reminder
 * window follow, ending with the time at which to look again. Calls that depend on the time take
 * it and the zone as arguments, so results do not vary with the clock.
 */
#include "core/calendar/CalendarSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using CalendarSchedule::OccurrenceKeys;

const TimeZone& berlin() {
    static const TimeZone zone = *TimeZone::named("Europe/Berlin");
    return zone;
}

// A time on 2024-06-03 in Berlin; hours past 24 run into the next day, negative ones into the day before.
Timestamp at(int hour, int minute = 0, int second = 0) {
    // Only the hour carries over: at(24, 30) is 00:30 on the day after, and at(-2) is 22:00 on the
    // day before.
    int day = 3;
    while (hour >= 24) {
        hour -= 24;
        ++day;
    }
    while (hour < 0) {
        hour += 24;
        --day;
    }
    return *berlin().instant(
        CivilTime{.year = 2024, .month = 6, .day = day, .hour = hour, .minute = minute, .second = second});
}

// A link is attached by default because nudges are given only for meetings that have one.
CalendarEvent meeting(std::string title, Timestamp start, Timestamp end, bool link = true) {
    CalendarEvent event;
    // The id must copy the title before the title is moved from below.
    event.id = title;
    event.provider = CalendarProviderKind::google;
    event.title = std::move(title);
    event.start = start;
    event.end = end;
    if (link) {
        event.conference = ConferenceLink{.url = "https://zoom.us/j/1", .kind = ConferenceLink::Kind::zoom};
    }
    return event;
}

std::vector<std::string> titles(const std::vector<CalendarEvent>& events) {
    std::vector<std::string> out;
    for (const CalendarEvent& event : events) {
        out.push_back(event.title);
    }
    return out;
}

TEST(CalendarSchedule, OccurrenceKeysWriteShortestSecondsAndTheLowerCasedTitle) {
    CalendarEvent event =
        meeting("Weekly Sync", Timestamp::fromUnixSeconds(1717405200), Timestamp::fromUnixSeconds(1717407000));
    EXPECT_EQ(CalendarSchedule::occurrenceKey(event), "1717405200.0|1717407000.0|weekly sync");
    event.start = Timestamp::fromUnixSeconds(1717405200.5);
    event.title = " ÉTÉ Planning ";
    EXPECT_EQ(CalendarSchedule::occurrenceKey(event), "1717405200.5|1717407000.0| été planning ");
}

// A shortest-form writer such as std::to_chars would give 1.72e+09 for 1720000000. Keys are
// compared as text, so another spelling of the same time would count as another occurrence.
TEST(CalendarSchedule, OccurrenceKeysNeverWriteRoundTimesInExponentForm) {
    const struct {
        double start;
        double end;
        const char* key;
    } cases[] = {
        {1719000000.0, 1720000000.0, "1719000000.0|1720000000.0|sync"},
        {1700000000.0, 1700000000.25, "1700000000.0|1700000000.25|sync"},
        {0.0, 60.0, "0.0|60.0|sync"},
    };
    for (const auto& row : cases) {
        const CalendarEvent event =
            meeting("Sync", Timestamp::fromUnixSeconds(row.start), Timestamp::fromUnixSeconds(row.end));
        EXPECT_EQ(CalendarSchedule::occurrenceKey(event), row.key);
    }
}

TEST(CalendarSchedule, MeetingLikeEventsAreTimedLiveAndNotDeclined) {
    CalendarEvent allDay = meeting("a", at(0), at(24));
    allDay.isAllDay = true;
    CalendarEvent cancelled = meeting("c", at(10), at(11));
    cancelled.status = CalendarEvent::Status::cancelled;
    CalendarEvent declined = meeting("d", at(10), at(11));
    declined.selfResponse = CalendarResponse::declined;
    const CalendarEvent empty = meeting("e", at(10), at(10));
    // Each of the four fails for one reason alone; the last one ends at the moment it starts.
    for (const CalendarEvent& event : {allDay, cancelled, declined, empty}) {
        EXPECT_FALSE(CalendarSchedule::isMeetingLike(event)) << event.title;
    }
    CalendarEvent tentative = meeting("t", at(10), at(11));
    tentative.status = CalendarEvent::Status::tentative;
    tentative.selfResponse = CalendarResponse::needsAction;
    EXPECT_TRUE(CalendarSchedule::isMeetingLike(tentative));
}

// A meeting is listed if it starts before the next midnight and has not ended. "Over" ends at 8:00
// and is already gone at 8:00, "Late" stays although it ends after midnight, and "Tomorrow" starts
// exactly at midnight and is left out.
TEST(CalendarSchedule, UpcomingTodayKeepsRunningMeetingsAndStopsAtMidnight) {
    const std::vector<CalendarEvent> events{
        meeting("Tomorrow", at(24), at(25)),
        meeting("Late", at(23, 30), at(24, 30)),
        meeting("Overnight", at(-2), at(9)),
        meeting("Over", at(7), at(8)),
    };
    EXPECT_EQ(titles(CalendarSchedule::upcomingToday(events, at(8), berlin())),
              (std::vector<std::string>{"Overnight", "Late"}));
    EXPECT_EQ(titles(CalendarSchedule::upcomingToday(events, at(23, 59), berlin())), std::vector<std::string>{"Late"});
    // The day is the zone's: at 01:00 in Berlin it is still the day before in UTC.
    EXPECT_EQ(titles(CalendarSchedule::upcomingToday(events, at(1), berlin())),
              (std::vector<std::string>{"Overnight", "Over", "Late"}));
    // In UTC the day ends at 02:00 Berlin time, so "Over" at 07:00 and "Late" belong to the next
    // day, while "Overnight" is already running.
    EXPECT_EQ(titles(CalendarSchedule::upcomingToday(events, at(1), TimeZone::utc())),
              std::vector<std::string>{"Overnight"});
}

TEST(CalendarSchedule, UpcomingTodaySortsByStartAndTitleAndCollapsesOccurrences) {
    // The first two events differ only in case and share a key, so one stays. The repeated "Sync"
    // from 10:00 to 12:00 collapses as well, leaving six of the eight.
    const std::vector<CalendarEvent> events{
        meeting("sync", at(10), at(11)),    meeting("Sync", at(10), at(11)),   meeting("B", at(9), at(10)),
        meeting("Sync", at(10), at(12)),    meeting("A", at(10), at(11)),      meeting("Sync", at(10), at(12)),
        meeting("e\u0301", at(13), at(14)), meeting("\u00E9", at(13), at(14)),
    };
    const std::vector<CalendarEvent> upcoming = CalendarSchedule::upcomingToday(events, at(8), berlin());
    // Canonically equal titles sort alike and keep their input order; their keys differ.
    EXPECT_EQ(titles(upcoming), (std::vector<std::string>{"B", "A", "Sync", "Sync", "e\u0301", "\u00E9"}));
    // Equal start and title: input order, and only distinct occurrences.
    EXPECT_EQ(upcoming[2].end, at(11));
    EXPECT_EQ(upcoming[3].end, at(12));
}

TEST(CalendarSchedule, UpcomingTodayCollapsesAnOccurrenceWhoseTitlesSortApart) {
    // "B" and "b" are one occurrence though "a" sorts between them; the first in title order stays.
    const std::vector<CalendarEvent> events{meeting("b", at(10), at(11)), meeting("a", at(10), at(11)),
                                            meeting("B", at(10), at(11)), meeting("b", at(10), at(12))};
    // Dropping only neighbours with equal keys would miss the pair, since "a" stands between them.
    // The "b" that remains ends at 12:00 and is an occurrence of its own.
    EXPECT_EQ(titles(CalendarSchedule::upcomingToday(events, at(8), berlin())),
              (std::vector<std::string>{"B", "a", "b"}));
}

TEST(CalendarSchedule, NudgesComeInsideTheWindowOfAMeetingWithALink) {
    const std::vector<CalendarEvent> events{meeting("Standup", at(10), at(10, 30)),
                                            meeting("No link", at(10), at(10, 30), false)};
    // The window runs from one minute before the start to three minutes after it, both ends
    // included.
    const struct {
        Timestamp now;
        bool due;
    } rows[] = {
        {at(9, 58, 59), false},
        {at(9, 59), true},
        {at(10, 3), true},
        {at(10, 3, 1), false},
    };
    for (const auto& row : rows) {
        const std::vector<CalendarEvent> due = CalendarSchedule::nudges(events, row.now, true, false, {}, berlin());
        EXPECT_EQ(titles(due), row.due ? std::vector<std::string>{"Standup"} : std::vector<std::string>{});
    }
    // At 10:00 "Standup" is inside the window, so each empty result from here on comes from the
    // one argument that was changed.
    EXPECT_TRUE(CalendarSchedule::nudges(events, at(10), false, false, {}, berlin()).empty());
    EXPECT_TRUE(CalendarSchedule::nudges(events, at(10), true, true, {}, berlin()).empty());
    const OccurrenceKeys reminded{CalendarSchedule::occurrenceKey(events[0])};
    EXPECT_TRUE(CalendarSchedule::nudges(events, at(10), true, false, reminded, berlin()).empty());
}

TEST(CalendarSchedule, NextNudgeCheckIsTheNextLeadTimeStrictlyAhead) {
    const std::vector<CalendarEvent> events{meeting("A", at(9, 30), at(10)), meeting("B", at(10), at(11)),
                                            meeting("C", at(8, 30), at(11, 30), false)};
    // The lead time is one minute before the start, 9:29 for "A" and 9:59 for "B". Asking at
    // exactly 9:29 gives 9:59, so a check made on time is not planned again for the same moment.
    EXPECT_EQ(CalendarSchedule::nextNudgeCheck(events, at(9), {}, berlin()), at(9, 29));
    EXPECT_EQ(CalendarSchedule::nextNudgeCheck(events, at(9, 29), {}, berlin()), at(9, 59));
    const OccurrenceKeys reminded{CalendarSchedule::occurrenceKey(events[0]),
                                  CalendarSchedule::occurrenceKey(events[1])};
    EXPECT_EQ(CalendarSchedule::nextNudgeCheck(events, at(9), reminded, berlin()), std::nullopt);
    // "B" is still inside its nudge window at 10:00, but no lead time is left ahead.
    EXPECT_EQ(CalendarSchedule::nextNudgeCheck(events, at(10), {}, berlin()), std::nullopt);
}

}  // namespace
}  // namespace nolt
