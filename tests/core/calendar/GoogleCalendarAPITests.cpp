/*
 * Checks both directions of GoogleCalendarAPI: the request URLs it builds and the pages it reads
 * from JSON bodies. Two tests parse the shared kEventsPage with different zones and calendar
 * names, then use find to pick events out by id. A body that is no JSON object is an error,
 * whereas an object with absent or mistyped members still gives a page holding whatever could be
 * read. Expected times are UTC instants made by utc; the zone passed to events matters for all-day
 * dates, which carry no offset of their own.
 */
#include "core/calendar/GoogleCalendarAPI.h"
#include "CalendarTestZones.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using test::utc;
using test::zoneNamed;

// Returns a pointer into page.items, so it is valid only while the page lives and its items stay
// unchanged. An unknown id gives nullptr. The tests dereference the result directly, so they must
// ask for ids that the page keeps.
const CalendarEvent* find(const CalendarPage<CalendarEvent>& page, std::string_view id) {
    for (const CalendarEvent& event : page.items) {
        if (event.id == id) {
            return &event;
        }
    }
    return nullptr;
}

// Page tokens and calendar ids are opaque text that may hold reserved characters. A raw "+" in a
// query is often read as a space, so "CiAK+x/y==" has to go out as "CiAK%2Bx%2Fy%3D%3D". In the
// path "#", "@", "/" and "?" are escaped, while "=" is left alone, as in "%3Fq=1%202".
TEST(GoogleCalendarAPI, RequestURLsEncodeWhatResponsesGave) {
    EXPECT_EQ(GoogleCalendarAPI::calendarListURL(std::nullopt),
              "https://www.googleapis.com/calendar/v3/users/me/calendarList?minAccessRole=reader&maxResults=250");
    EXPECT_EQ(GoogleCalendarAPI::calendarListURL("CiAK+x/y=="),
              "https://www.googleapis.com/calendar/v3/users/me/calendarList?minAccessRole=reader&maxResults=250"
              "&pageToken=CiAK%2Bx%2Fy%3D%3D");
    const Timestamp from = utc("2024-05-06T07:00:00Z");
    // The fraction is cut off and not rounded: 06:59:59.900 is sent as 06:59:59Z, where rounding
    // would move the limit to 07:00:00Z.
    const Timestamp to = utc("2024-05-07T06:59:59.900Z");
    EXPECT_EQ(GoogleCalendarAPI::eventsURL("team#1@group.calendar.google.com", from, to, "tok+1&x=y"),
              "https://www.googleapis.com/calendar/v3/calendars/team%231%40group.calendar.google.com/events"
              "?singleEvents=true&orderBy=startTime&timeMin=2024-05-06T07:00:00Z&timeMax=2024-05-07T06:59:59Z"
              "&maxResults=250&pageToken=tok%2B1%26x%3Dy");
    // An identifier can neither leave its path segment nor start a query.
    EXPECT_EQ(GoogleCalendarAPI::eventsURL("../../me/settings?q=1 2", from, from, std::nullopt),
              "https://www.googleapis.com/calendar/v3/calendars/..%2F..%2Fme%2Fsettings%3Fq=1%202/events"
              "?singleEvents=true&orderBy=startTime&timeMin=2024-05-06T07:00:00Z&timeMax=2024-05-06T07:00:00Z"
              "&maxResults=250");
}

// Of the eight entries five survive. The one without an id, the one whose id is a number and the
// bare string are skipped without failing the list, and the others keep their order.
TEST(GoogleCalendarAPI, CalendarListsNameAndPreselectCalendars) {
    const auto list = GoogleCalendarAPI::calendars(R"({
      "kind": "calendar#calendarList", "etag": "\"p33k\"", "nextPageToken": "next-1",
      "items": [
        {"kind": "calendar#calendarListEntry", "id": "ana@example.com", "summary": "ana@example.com",
         "summaryOverride": "  Work  ", "accessRole": "owner", "primary": true},
        {"id": "en.usa#holiday@group.v.calendar.google.com", "summary": "Holidays in United States",
         "accessRole": "reader"},
        {"id": "team@group.calendar.google.com", "summary": " \n", "summaryOverride": "", "accessRole": "owner"},
        {"summary": "No id", "accessRole": "owner"},
        {"id": 7, "summary": "Numeric id"},
        "not an object",
        {"id": "shared@example.com", "summary": "Shared", "accessRole": "writer", "primary": "true"},
        {"id": "second-primary", "summary": "Second", "primary": true}
      ]})");
    ASSERT_TRUE(list);
    // The name is the trimmed summaryOverride, then the summary, then the id when both are blank,
    // as for the team calendar. The first flag needs a real true, so the string "true" on the
    // shared calendar does not count. The second flag is set for an owner and also for a primary
    // calendar without a role, but not for a reader or a writer.
    const std::vector<CalendarInfo> expected{
        {"ana@example.com", "Work", true, true},
        {"en.usa#holiday@group.v.calendar.google.com", "Holidays in United States", false, false},
        {"team@group.calendar.google.com", "team@group.calendar.google.com", false, true},
        {"shared@example.com", "Shared", false, false},
        {"second-primary", "Second", true, true},
    };
    EXPECT_EQ(list->page.items, expected);
    // Two entries are marked primary. Both keep their flag, and the later one supplies primaryID.
    EXPECT_EQ(list->primaryID, "second-primary");
    EXPECT_EQ(list->page.next, "next-1");
}

// "[]", "42" and "\"items\"" are valid JSON, yet they give notJSON just like the HTML page and the
// truncated object, because the top level must be an object.
TEST(GoogleCalendarAPI, BodiesThatAreNoObjectFail) {
    for (const char* body : {"", "[]", "42", "\"items\"", "<html>502</html>", "{\"items\": ["}) {
        const auto list = GoogleCalendarAPI::calendars(body);
        // ASSERT guards the call to error() below, which has a meaning only for a failed result.
        ASSERT_FALSE(list) << body;
        EXPECT_EQ(list.error(), CalendarParseError::notJSON) << body;
        EXPECT_FALSE(GoogleCalendarAPI::events(body, "a", "c", std::nullopt, zoneNamed("Europe/Berlin"))) << body;
    }
    // The service's error object has no list: an empty page.
    const auto error = GoogleCalendarAPI::events(
        R"({"error": {"code": 401, "message": "Request had invalid authentication credentials.",
            "errors": [{"reason": "authError"}], "status": "UNAUTHENTICATED"}})",
        "a", "c", std::nullopt, zoneNamed("Europe/Berlin"));
    // Parsing succeeds, so this result looks the same as that of a calendar without events. A
    // caller has to recognise a refused request by something other than the page.
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->items.empty());
    EXPECT_EQ(error->next, std::nullopt);
    // An object where the items array belongs and a number where the token belongs are both
    // treated as absent, so neither makes the parse fail.
    const auto mistyped = GoogleCalendarAPI::calendars(R"({"items": {"id": "x"}, "nextPageToken": 5})");
    ASSERT_TRUE(mistyped);
    EXPECT_TRUE(mistyped->page.items.empty());
    EXPECT_EQ(mistyped->page.next, std::nullopt);
}

// Events are looked up by id, and the expected id list also fixes their order, so renaming, moving
// or adding one here means changing the tests. Seven of the twenty must vanish: "bad-start" (a
// space in place of the "T"), "bad-day" (month 13), "no-start", the one without an id, and the
// event types focusTime, outOfOffice and workingLocation. A birthday is an event type too, but it
// is kept.
const char* kEventsPage = R"({
  "kind": "calendar#events", "summary": "Work", "timeZone": "America/New_York", "nextPageToken": "EjYKKz+/",
  "items": [
    {"id": "dst-before", "status": "confirmed", "summary": "Standup",
     "start": {"dateTime": "2024-03-09T09:00:00-05:00", "timeZone": "America/New_York"},
     "end": {"dateTime": "2024-03-09T09:15:00-05:00", "timeZone": "America/New_York"},
     "recurringEventId": "standup", "iCalUID": "  standup@google.com ",
     "organizer": {"email": "ana@example.com", "self": true},
     "attendees": [{"email": "ana@example.com", "organizer": true, "self": true, "responseStatus": "accepted"},
                   {"email": "Bo@Example.com ", "responseStatus": "needsAction"}],
     "hangoutLink": "https://meet.google.com/abc-defg-hij"},
    {"id": "dst-after", "summary": "Standup",
     "start": {"dateTime": "2024-03-11T09:00:00-04:00"}, "end": {"dateTime": "2024-03-11T13:15:00Z"},
     "recurringEventId": "standup"},
    {"id": "standup_20240312T140000Z", "status": "cancelled", "recurringEventId": "standup",
     "originalStartTime": {"dateTime": "2024-03-12T10:00:00-04:00"},
     "start": {"dateTime": "2024-03-12T10:00:00-04:00"}, "end": {"dateTime": "2024-03-12T10:15:00-04:00"}},
    {"id": "all-day-dst", "summary": "Offsite", "start": {"date": "2024-03-31"}, "end": {"date": "2024-04-01"}},
    {"id": "both", "start": {"date": "2024-05-06", "dateTime": "2024-05-06T10:00:00.000Z"},
     "end": {"dateTime": "2024-05-06T10:30:00.123456Z"}, "status": "tentative"},
    {"id": "no-end", "start": {"dateTime": "2024-05-06T10:00:00Z"}},
    {"id": "backwards", "start": {"dateTime": "2024-05-06T10:00:00Z"}, "end": {"dateTime": "2024-05-06T09:00:00Z"}},
    {"id": "bad-start", "start": {"dateTime": "2024-05-06 10:00"}, "end": {"dateTime": "2024-05-06T11:00:00Z"}},
    {"id": "bad-day", "start": {"date": "2024-13-40"}, "end": {"date": "2024-13-41"}},
    {"id": "no-start", "summary": "Nothing"},
    {"start": {"dateTime": "2024-05-06T10:00:00Z"}, "summary": "No id"},
    {"id": "focus", "eventType": "focusTime", "start": {"dateTime": "2024-05-06T10:00:00Z"}},
    {"id": "ooo", "eventType": "outOfOffice", "start": {"dateTime": "2024-05-06T10:00:00Z"}},
    {"id": "wl", "eventType": "workingLocation", "start": {"date": "2024-05-06"}},
    {"id": "birthday", "eventType": "birthday", "start": {"date": "2024-05-06"}, "end": {"date": "2024-05-07"}},
    {"id": "guests", "summary": "Q3 OKR review with Zentrik",
     "description": "Agenda<br>Spellings: Quorvex = Kwor-vex<br/>Join: https://zoom.us/j/555?pwd=x&amp;y=1.",
     "location": "https://acme.webex.com/meet/ana",
     "start": {"dateTime": "2024-05-06T15:00:00+02:00"}, "end": {"dateTime": "2024-05-06T16:00:00+02:00"},
     "organizer": {"email": "Carla@Example.com", "displayName": " Carla "},
     "attendees": [{"email": "dee@example.com"}, {"displayName": "Room 4", "resource": true, "email": "room4@resource.calendar.google.com", "responseStatus": "accepted"},
                   {"email": "eve@example.com", "responseStatus": "tentative", "displayName": "  "}],
     "conferenceData": {"entryPoints": [{"entryPointType": "phone", "uri": "tel:+1-555-0100"},
                                        {"entryPointType": "video", "uri": "https://meet.google.com/xyz-abcd-efg"}]}},
    {"id": "group-organizer", "start": {"dateTime": "2024-05-06T10:00:00Z"},
     "organizer": {"email": "team@group.calendar.google.com", "displayName": "Team"},
     "attendees": [{"email": "me@example.com", "self": true, "responseStatus": "declined"}],
     "hangoutLink": "tel:123", "location": "Room 4 https://teams.microsoft.com/meet/42",
     "description": "https://zoom.us/j/1"},
    {"id": "listed-organizer", "start": {"dateTime": "2024-05-06T10:00:00Z"},
     "organizer": {"email": "ORG@example.com"},
     "attendees": [{"email": "org@example.com", "responseStatus": "accepted"}]},
    {"id": "no-guests", "start": {"dateTime": "2024-05-06T10:00:00Z"}, "organizer": {"email": "x@example.com"}},
    {"id": "organizer-self", "start": {"dateTime": "2024-05-06T10:00:00Z"},
     "organizer": {"email": "me@example.com", "self": true},
     "attendees": [{"email": "guest@example.com", "responseStatus": "accepted"}],
     "conferenceData": {"entryPoints": [{"entryPointType": "video"}]}, "hangoutLink": "https://meet.google.com/aaa-bbbb-ccc"}
  ]})";

TEST(GoogleCalendarAPI, EventsAreReadAsTheServiceWritesThem) {
    const auto page = GoogleCalendarAPI::events(kEventsPage, "google:ana@example.com", "ana@example.com", "Work",
                                                zoneNamed("Europe/Berlin"));
    ASSERT_TRUE(page);
    // The token is handed back as received, with its "+" and "/". Escaping belongs to the URL
    // builder, and doing it here as well would encode the token twice.
    EXPECT_EQ(page->next, "EjYKKz+/");
    std::vector<std::string> ids;
    for (const CalendarEvent& event : page->items) {
        ids.push_back(event.id);
    }
    // Comparing the whole list checks what was dropped, what was kept and the order in one step.
    EXPECT_EQ(ids, (std::vector<std::string>{"dst-before", "dst-after", "standup_20240312T140000Z", "all-day-dst",
                                             "both", "no-end", "backwards", "birthday", "guests", "group-organizer",
                                             "listed-organizer", "no-guests", "organizer-self"}));

    const CalendarEvent& before = *find(*page, "dst-before");
    EXPECT_EQ(before.provider, CalendarProviderKind::google);
    EXPECT_EQ(before.accountID, "google:ana@example.com");
    EXPECT_EQ(before.calendarID, "ana@example.com");
    EXPECT_EQ(before.calendarName, "Work");
    // The offset inside dateTime decides: 09:00 at -05:00 is 14:00 UTC. The Berlin zone passed to
    // events has no effect on a timed event.
    EXPECT_EQ(before.start, utc("2024-03-09T14:00:00Z"));
    EXPECT_EQ(before.end - before.start, 900);
    EXPECT_EQ(before.seriesID, "standup");
    EXPECT_EQ(before.icalUID, "standup@google.com");
    // The answer comes from the attendee marked self, not from the status of the event.
    EXPECT_EQ(before.selfResponse, CalendarResponse::accepted);
    ASSERT_EQ(before.attendees.size(), 2u);
    // Addresses are trimmed and lower-cased, which lets an organizer and an attendee be recognised
    // as the same person. A missing name stays empty and is not filled from the address.
    EXPECT_EQ(before.attendees[1].email, "bo@example.com");
    EXPECT_EQ(before.attendees[1].name, std::nullopt);
    EXPECT_EQ(before.attendees[1].response, CalendarResponse::needsAction);
    EXPECT_EQ(before.conference, (ConferenceLink{"https://meet.google.com/abc-defg-hij", ConferenceLink::Kind::meet}));
    // The same local time after the clocks went forward is an hour earlier in UTC.
    EXPECT_EQ(find(*page, "dst-after")->start, utc("2024-03-11T13:00:00Z"));
    EXPECT_EQ(find(*page, "dst-after")->title, "Standup");

    // A cancelled occurrence stays on the page with its own id and its series, so the caller can
    // learn that it was called off. Its missing title becomes an empty string.
    const CalendarEvent& cancelled = *find(*page, "standup_20240312T140000Z");
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_EQ(cancelled.title, "");
    EXPECT_EQ(cancelled.seriesID, "standup");

    // Berlin goes from +01:00 to +02:00 on 31 March 2024. Midnight at the start of that day is
    // 23:00 UTC on the 30th, and the next midnight is 22:00 UTC on the 31st, so the event lasts 23
    // hours. Each date must be converted by itself; adding 24 hours to the start would put the end
    // an hour late.
    const CalendarEvent& offsite = *find(*page, "all-day-dst");
    EXPECT_TRUE(offsite.isAllDay);
    EXPECT_EQ(offsite.start, utc("2024-03-30T23:00:00Z"));
    EXPECT_EQ(offsite.end, utc("2024-03-31T22:00:00Z"));
    const CalendarEvent& birthday = *find(*page, "birthday");
    EXPECT_EQ(birthday.start, utc("2024-05-05T22:00:00Z"));

    // When start has both members, dateTime beats date and the event is timed. The tentative
    // status belongs to the event alone: with no attendees listed, the user's own response is
    // still accepted.
    const CalendarEvent& both = *find(*page, "both");
    EXPECT_FALSE(both.isAllDay);
    EXPECT_EQ(both.start, utc("2024-05-06T10:00:00Z"));
    EXPECT_EQ(both.end, utc("2024-05-06T10:30:00.123456Z"));
    EXPECT_EQ(both.status, CalendarEvent::Status::tentative);
    EXPECT_EQ(both.selfResponse, CalendarResponse::accepted);
    // A missing end and an end before the start both collapse to the start, so the length is zero
    // and never negative in these cases.
    EXPECT_EQ(find(*page, "no-end")->end, find(*page, "no-end")->start);
    EXPECT_EQ(find(*page, "backwards")->end, find(*page, "backwards")->start);
}

// The page is parsed again without a calendar name. The events looked up here all have a dateTime,
// so the change of zone does not affect them.
TEST(GoogleCalendarAPI, AttendeesOrganizersLinksAndTerms) {
    const auto page = GoogleCalendarAPI::events(kEventsPage, "google:ana@example.com", "ana@example.com", std::nullopt,
                                                zoneNamed("America/New_York"));
    ASSERT_TRUE(page);
    const CalendarEvent& guests = *find(*page, "guests");
    // The name comes from the argument alone; the "Work" in the body's summary is not used in its
    // place.
    EXPECT_EQ(guests.calendarName, std::nullopt);
    // The body lists three attendees. The organizer is not among them, so she is put in front with
    // an accepted response, which makes four.
    ASSERT_EQ(guests.attendees.size(), 4u);
    EXPECT_EQ(guests.attendees[0], CalendarAttendee::normalized("Carla", "carla@example.com",
                                                                CalendarResponse::accepted, true, false, false));
    // A guest without a responseStatus is unknown, which differs from needsAction. Below, people()
    // gives three of the four because the room is a resource, and selfResponse is unknown because
    // there are guests but none is marked self.
    EXPECT_EQ(guests.attendees[1].response, CalendarResponse::unknown);
    EXPECT_TRUE(guests.attendees[2].isResource);
    EXPECT_EQ(guests.attendees[3].name, std::nullopt);
    EXPECT_EQ(guests.people().size(), 3u);
    EXPECT_EQ(guests.selfResponse, CalendarResponse::unknown);
    // The video entry point wins over the Webex link in the location and the Zoom link in the
    // description. The phone entry before it is passed over.
    EXPECT_EQ(guests.conference, (ConferenceLink{"https://meet.google.com/xyz-abcd-efg", ConferenceLink::Kind::meet}));
    // The title gives "Q3", "OKR" and "Zentrik" while its ordinary words are left out. The
    // "Spellings:" line of the description adds both sides of its "=", and the <br/> after it
    // keeps "Join" from being read as part of that line.
    EXPECT_EQ(guests.contextTerms, (std::vector<std::string>{"Q3", "OKR", "Zentrik", "Quorvex", "Kwor-vex"}));

    // An organizer address at group.calendar.google.com is a calendar and not a person, so it is
    // not added and one attendee remains. The "tel:" hangout link yields no conference, so the
    // location is searched next, ahead of the Zoom link in the description.
    const CalendarEvent& group = *find(*page, "group-organizer");
    ASSERT_EQ(group.attendees.size(), 1u);
    EXPECT_EQ(group.selfResponse, CalendarResponse::declined);
    EXPECT_EQ(group.conference, (ConferenceLink{"https://teams.microsoft.com/meet/42", ConferenceLink::Kind::teams}));

    EXPECT_EQ(find(*page, "listed-organizer")->attendees.size(), 1u);
    EXPECT_EQ(find(*page, "no-guests")->attendees.size(), 0u);
    EXPECT_EQ(find(*page, "no-guests")->selfResponse, CalendarResponse::accepted);

    // The organizer is missing from the attendees and is put in front with the self mark, which is
    // where the accepted response comes from.
    const CalendarEvent& mine = *find(*page, "organizer-self");
    ASSERT_EQ(mine.attendees.size(), 2u);
    EXPECT_TRUE(mine.attendees[0].isSelf);
    EXPECT_EQ(mine.selfResponse, CalendarResponse::accepted);
    // A video entry without an address gives way to the hangout link.
    EXPECT_EQ(mine.conference->url, "https://meet.google.com/aaa-bbbb-ccc");
}

// The url shows the clean-up of HTML text: "&amp;" becomes "&", and the full stop after "y=1" is
// left out.
TEST(GoogleCalendarAPI, DescriptionLinksAreFoundWhenNoFieldHasOne) {
    const auto page = GoogleCalendarAPI::events(
        R"({"items": [{"id": "d", "start": {"dateTime": "2024-05-06T10:00:00Z"},
            "description": "Notes<br>Join: https://zoom.us/j/555?pwd=x&amp;y=1."}]})",
        "a", "c", std::nullopt, zoneNamed("Europe/Berlin"));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->items.size(), 1u);
    EXPECT_EQ(page->items[0].conference,
              (ConferenceLink{"https://zoom.us/j/555?pwd=x&y=1", ConferenceLink::Kind::zoom}));
}

// Of a repeated member the first counts, and a member of another type is absent.
TEST(GoogleCalendarAPI, EventsReadTheFirstOfRepeatedMembersAndDropMistypedOnes) {
    // The first member decides even when its type is wrong; a later, well-typed one does not step
    // in. So summary 7 followed by "Late" gives an empty title, a null status followed by
    // "cancelled" gives confirmed, and "yes" followed by true leaves isSelf false. The hangoutLink
    // is an array and drops out, so the link is taken from the description.
    const auto page = GoogleCalendarAPI::events(R"({"items": [
        {"id": "first", "id": "second", "summary": 7, "summary": "Late", "status": null, "status": "cancelled",
         "start": {"dateTime": "2024-05-06T10:00:00Z"}, "start": {"dateTime": "2024-05-07T10:00:00Z"},
         "attendees": [{"email": "a@example.com", "email": "b@example.com", "self": "yes", "self": true}],
         "hangoutLink": ["https://meet.google.com/abc-defg-hij"], "description": "https://zoom.us/j/1"}]})",
                                                "a", "c", std::nullopt, zoneNamed("Europe/Berlin"));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->items.size(), 1u);
    const CalendarEvent& event = page->items.front();
    EXPECT_EQ(event.id, "first");
    EXPECT_EQ(event.title, "");
    EXPECT_EQ(event.status, CalendarEvent::Status::confirmed);
    EXPECT_EQ(event.start, utc("2024-05-06T10:00:00Z"));
    ASSERT_EQ(event.attendees.size(), 1u);
    EXPECT_EQ(event.attendees[0].email, "a@example.com");
    EXPECT_FALSE(event.attendees[0].isSelf);
    ASSERT_TRUE(event.conference);
    EXPECT_EQ(event.conference->url, "https://zoom.us/j/1");
}

}  // namespace
}  // namespace nolt
