/*
 * Checks how LocalCalendarMapping turns the snapshot of a local event into a CalendarEvent.
 * snapshot and person supply plain defaults, and each test changes just the fields its rule
 * depends on before calling event for a whole snapshot or attendee for one participant. The input
 * is ordinary data, so no system calendar is needed.
 */
#include "core/calendar/LocalCalendarMapping.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Participant = LocalCalendarEventSnapshot::Participant;

// A single event of 1800 seconds. The fields not named here keep their defaults, and the
// designators must follow the order in which the struct declares them.
LocalCalendarEventSnapshot snapshot() {
    return {.itemID = "item",
            .calendarID = "/home/ana/calendars/work",
            .calendarName = "work",
            .title = "Weekly sync",
            .start = Timestamp::fromUnixSeconds(1700000000),
            .end = Timestamp::fromUnixSeconds(1700001800)};
}

// The default status 2 maps to accepted, so a test that is not about answers can leave it out.
Participant person(std::string url, int status = 2, bool self = false) {
    return {.name = "Ana",
            .url = std::move(url),
            .status = status,
            .isCurrentUser = self,
            .kind = Participant::Kind::person};
}

// Occurrences of a series share one itemID, so the start in Unix seconds is appended to tell them
// apart, and the bare itemID becomes the seriesID.
TEST(LocalCalendarMapping, ARepeatingOccurrenceIsNamedByItsStartAndKeepsItsSeries) {
    LocalCalendarEventSnapshot repeating = snapshot();
    repeating.isRecurring = true;
    const CalendarEvent event = LocalCalendarMapping::event(repeating);
    EXPECT_EQ(event.id, "item@1700000000");
    EXPECT_EQ(event.seriesID, "item");
    EXPECT_EQ(event.accountID, "eventKit:mac");
    EXPECT_EQ(event.provider, CalendarProviderKind::localCalendar);
    const CalendarEvent single = LocalCalendarMapping::event(snapshot());
    EXPECT_EQ(single.id, "item");
    EXPECT_FALSE(single.seriesID);
}

TEST(LocalCalendarMapping, AnEndBeforeTheStartBecomesTheStartAndNoTitleIsEmpty) {
    LocalCalendarEventSnapshot odd = snapshot();
    odd.end = odd.start - 60;
    odd.title.reset();
    odd.isCancelled = true;
    const CalendarEvent event = LocalCalendarMapping::event(odd);
    EXPECT_EQ(event.end, event.start);
    EXPECT_EQ(event.title, "");
    EXPECT_TRUE(event.isCancelled());
}

// The lead is both organizer and guest but appears once. The second address shows that the scheme
// matches in capitals and that "%40" is decoded to "@".
TEST(LocalCalendarMapping, TheOrganizerIsListedOnceAndTheUsersAnswerCounts) {
    LocalCalendarEventSnapshot invited = snapshot();
    invited.organizer = person("mailto:lead@example.com");
    invited.attendees = {person("mailto:lead@example.com"), person("MAILTO:me%40example.com", 3, true)};
    CalendarEvent event = LocalCalendarMapping::event(invited);
    ASSERT_EQ(event.attendees.size(), 2u);
    EXPECT_TRUE(event.attendees[0].isOrganizer);
    EXPECT_EQ(event.attendees[1].email, "me@example.com");
    EXPECT_TRUE(event.isDeclined());

    invited.organizer = person("mailto:other@example.com");
    event = LocalCalendarMapping::event(invited);
    ASSERT_EQ(event.attendees.size(), 3u);
    EXPECT_EQ(event.attendees[0].email, "other@example.com");

    // Without guests the organizer is not listed, and the event counts as accepted.
    LocalCalendarEventSnapshot alone = snapshot();
    alone.organizer = person("mailto:lead@example.com");
    event = LocalCalendarMapping::event(alone);
    EXPECT_TRUE(event.attendees.empty());
    EXPECT_EQ(event.selfResponse, CalendarResponse::accepted);
}

TEST(LocalCalendarMapping, ParticipantStatusesAndKindsMapByTheirTables) {
    // The value 9 lies outside the mapped range and becomes unknown.
    const struct {
        int status;
        CalendarResponse response;
    } answers[] = {{0, CalendarResponse::unknown},  {1, CalendarResponse::needsAction}, {2, CalendarResponse::accepted},
                   {3, CalendarResponse::declined}, {4, CalendarResponse::tentative},   {5, CalendarResponse::accepted},
                   {6, CalendarResponse::accepted}, {7, CalendarResponse::accepted},    {9, CalendarResponse::unknown}};
    for (const auto& row : answers) {
        EXPECT_EQ(LocalCalendarMapping::attendee(person("mailto:a@example.com", row.status), false).response,
                  row.response)
            << row.status;
    }
    Participant room = person("mailto:room@example.com");
    room.kind = Participant::Kind::room;
    EXPECT_TRUE(LocalCalendarMapping::attendee(room, false).isResource);
    room.kind = Participant::Kind::group;
    EXPECT_FALSE(LocalCalendarMapping::attendee(room, false).isResource);
    // A name that is itself an address is dropped, and a url that is no mailto: gives no email.
    Participant named = person("https://example.com/ana");
    named.name = "ana@example.com";
    const CalendarAttendee attendee = LocalCalendarMapping::attendee(named, false);
    EXPECT_FALSE(attendee.name);
    EXPECT_FALSE(attendee.email);
}

// "Room 4" holds no link, so the notes supply one until url is set.
TEST(LocalCalendarMapping, TheEventLinkWinsOverTheLocationAndTheNotes) {
    LocalCalendarEventSnapshot linked = snapshot();
    linked.location = "Room 4";
    linked.notes = "Join https://meet.google.com/abc-defg-hij";
    EXPECT_EQ(LocalCalendarMapping::event(linked).conference->kind, ConferenceLink::Kind::meet);
    linked.url = "https://zoom.us/j/123456789";
    EXPECT_EQ(LocalCalendarMapping::event(linked).conference->kind, ConferenceLink::Kind::zoom);
}

}  // namespace
}  // namespace nolt
