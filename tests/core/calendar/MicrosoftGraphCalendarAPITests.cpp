/*
 * Feeds fixed strings and times to the Graph request builders and JSON readers and compares the
 * results with literals, so no network is touched. The URL test covers what is sent, the calendar
 * test reads a calendar list, and the date test pins the two time helpers that event times depend
 * on. The remaining tests send JSON through the event reader, and two of them share one large page
 * of events so that the same input can be read for different accounts and time zones. The fixtures
 * mix valid entries with broken ones, because one bad entry must not cost the caller the rest of
 * the page.
 */
#include "core/calendar/MicrosoftGraphCalendarAPI.h"
#include "CalendarTestZones.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using test::utc;
using test::zoneNamed;
namespace Graph = MicrosoftGraphCalendarAPI;

// Looks an event up by id, so the checks don't depend on positions in the page. The pointer refers
// into page.items and holds only while the page lives unchanged. Callers dereference it at once,
// so the id has to be on the page.
const CalendarEvent* findEvent(const CalendarPage<CalendarEvent>& page, std::string_view id) {
    for (const CalendarEvent& event : page.items) {
        if (event.id == id) {
            return &event;
        }
    }
    return nullptr;
}

TEST(MicrosoftGraphCalendarAPI, RequestURLsAndHeader) {
    EXPECT_EQ(Graph::preferHeader().first, "Prefer");
    EXPECT_EQ(Graph::preferHeader().second, "outlook.timezone=\"UTC\"");
    EXPECT_EQ(Graph::calendarsURL(),
              "https://graph.microsoft.com/v1.0/me/calendars?$select=id,name,isDefaultCalendar,owner&$top=100");
    // The id's trailing "=" has to arrive as %3D inside the path. The end time's half second is
    // cut off, not rounded: 07:00:00.5 is sent as 07:00:00.
    EXPECT_EQ(Graph::calendarViewURL("AAMkAGI2=", utc("2024-05-06T07:00:00Z"), utc("2024-05-07T07:00:00.5Z")),
              "https://graph.microsoft.com/v1.0/me/calendars/AAMkAGI2%3D/calendarView"
              "?startDateTime=2024-05-06T07:00:00Z&endDateTime=2024-05-07T07:00:00Z"
              "&$select=id,subject,start,end,isAllDay,isCancelled,isOrganizer,attendees,organizer,onlineMeeting,"
              "onlineMeetingUrl,location,bodyPreview,responseStatus,seriesMasterId,type,iCalUId"
              "&$orderby=start/dateTime&$top=100");
    // An id is a single path segment, so a raw "/" would split it, "?" would start the query and
    // "#" would end the URL. The space becomes %20 and the plus %2B, which keeps the two apart.
    const std::string hostile =
        Graph::calendarViewURL("a/b?c#d@e+f g", utc("2024-05-06T07:00:00Z"), utc("2024-05-06T07:00:00Z"));
    EXPECT_TRUE(
        hostile.starts_with("https://graph.microsoft.com/v1.0/me/calendars/a%2Fb%3Fc%23d%40e%2Bf%20g/calendarView?"))
        << hostile;
}

TEST(MicrosoftGraphCalendarAPI, CalendarsNameTheDefaultAndItsOwner) {
    // Five entries give four calendars: the one without an id is dropped, since nothing could be
    // requested for it. DDD= gives its default flag as the string "true", which isn't a JSON
    // boolean and so counts as false.
    const auto list = Graph::calendars(R"({
      "@odata.context": "https://graph.microsoft.com/v1.0/$metadata#users('x')/calendars",
      "@odata.nextLink": "https://graph.microsoft.com/v1.0/me/calendars?$skip=100",
      "value": [
        {"id": "AAA=", "name": "Birthdays", "isDefaultCalendar": false, "owner": {"name": "A", "address": "A@Example.com"}},
        {"id": "BBB=", "name": " Calendar of Ana ", "isDefaultCalendar": true, "owner": {"address": "  Ana@Contoso.com "}},
        {"id": "CCC=", "name": "  ", "owner": {"address": "zed@example.com"}},
        {"name": "No id"},
        {"id": "DDD=", "isDefaultCalendar": "true"}
      ]})");
    ASSERT_TRUE(list);
    // The default calendar decides the owner even though AAA= comes first with another address.
    // The address is trimmed and lowercased, so it can be compared directly later.
    EXPECT_EQ(list->ownerEmail, "ana@contoso.com");
    EXPECT_EQ(list->page.next, "https://graph.microsoft.com/v1.0/me/calendars?$skip=100");
    // Names are trimmed, and a blank or absent one becomes "Calendar", as for CCC= and DDD=. Both
    // flags are true for BBB= alone, the entry with a real boolean true.
    const std::vector<CalendarInfo> expected{{"AAA=", "Birthdays", false, false},
                                             {"BBB=", "Calendar of Ana", true, true},
                                             {"CCC=", "Calendar", false, false},
                                             {"DDD=", "Calendar", false, false}};
    EXPECT_EQ(list->page.items, expected);

    // With no default calendar the first usable owner address counts. The address of "1" is only
    // whitespace and is skipped, so "2" supplies it and "3" is not reached.
    const auto noDefault = Graph::calendars(
        R"({"value": [{"id": "1", "owner": {"address": " \t"}}, {"id": "2", "owner": {"address": "First@X.com"}},
                      {"id": "3", "owner": {"address": "second@x.com"}}]})");
    EXPECT_EQ(noDefault->ownerEmail, "first@x.com");
    // "[]" and "null" are valid JSON, yet they get the same error as HTML: the top level has to be
    // an object.
    for (const char* body : {"", "[]", "null", "<html/>"}) {
        const auto failed = Graph::calendars(body);
        ASSERT_FALSE(failed) << body;
        EXPECT_EQ(failed.error(), CalendarParseError::notJSON);
    }
    // An error object parses as a page with no calendars and no owner. This result alone therefore
    // doesn't tell a refused request from an empty account.
    const auto error = Graph::calendars(
        R"({"error": {"code": "InvalidAuthenticationToken", "message": "Access token has expired or is not yet valid."}})");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->page.items.empty());
    EXPECT_EQ(error->ownerEmail, std::nullopt);
}

TEST(MicrosoftGraphCalendarAPI, DateTimesAndMidnights) {
    // Seven fractional digits are accepted here, and the next check shows that the fraction may
    // also be missing.
    EXPECT_EQ(Graph::graphDateTime("2024-05-06T10:00:00.0000000", "UTC"), utc("2024-05-06T10:00:00Z"));
    // An unknown zone name reads as UTC instead of failing, just like an absent zone below. The
    // event is kept, at the cost of a possibly shifted time.
    EXPECT_EQ(Graph::graphDateTime("2024-05-06T10:00:00", "Mars Standard Time"), utc("2024-05-06T10:00:00Z"));
    EXPECT_EQ(Graph::graphDateTime("2024-05-06T10:00:00", std::nullopt), utc("2024-05-06T10:00:00Z"));
    // The two dates lie on either side of the change to summer time on 10 March 2024. 09:00 is
    // 17:00Z at eight hours behind UTC and 16:00Z at seven, so the offset must come from the date
    // itself.
    EXPECT_EQ(Graph::graphDateTime("2024-03-09T09:00:00", "America/Los_Angeles"), utc("2024-03-09T17:00:00Z"));
    EXPECT_EQ(Graph::graphDateTime("2024-03-11T09:00:00", "America/Los_Angeles"), utc("2024-03-11T16:00:00Z"));
    // The "T" separator and the seconds are both required; without either there is no time at all,
    // not a guessed one.
    EXPECT_EQ(Graph::graphDateTime("2024-05-06 10:00:00", "UTC"), std::nullopt);
    EXPECT_EQ(Graph::graphDateTime("2024-05-06T10:00", "UTC"), std::nullopt);

    const TimeZone& losAngeles = zoneNamed("America/Los_Angeles");
    // Midnight UTC is 17:00 on 5 May in Los Angeles. The next local midnight is 7 hours away and
    // the previous one 17, so the result is 07:00Z on 6 May.
    EXPECT_EQ(Graph::nearestMidnight(utc("2024-05-06T00:00:00Z"), losAngeles), utc("2024-05-06T07:00:00Z"));
    // Local noon is halfway and goes to the following midnight.
    EXPECT_EQ(Graph::nearestMidnight(utc("2024-05-06T19:00:00Z"), losAngeles), utc("2024-05-07T07:00:00Z"));
    // This is 11:59:59 local time, one second before halfway, so it still goes back to the
    // midnight that began the day.
    EXPECT_EQ(Graph::nearestMidnight(utc("2024-05-06T18:59:59Z"), losAngeles), utc("2024-05-06T07:00:00Z"));
    // Across the change to summer time the days are 23 hours long.
    const TimeZone& berlin = zoneNamed("Europe/Berlin");
    // In Berlin this is 01:00 on the day of the change, one hour after the midnight at 23:00Z. A
    // day later the offset is two hours, which puts the following midnight at 22:00Z.
    EXPECT_EQ(Graph::nearestMidnight(utc("2024-03-31T00:00:00Z"), berlin), utc("2024-03-30T23:00:00Z"));
    EXPECT_EQ(Graph::nearestMidnight(utc("2024-04-01T00:00:00Z"), berlin), utc("2024-03-31T22:00:00Z"));
}

// Ten entries, each with its own irregularity, read by two tests with different accounts and
// zones. The raw string needs the json delimiter because the text itself contains a closing
// parenthesis followed by a quote, in "Collection(event)", which would end a plain one. Changing
// an entry can affect both tests.
const char* kViewPage = R"json({
  "@odata.context": "https://graph.microsoft.com/v1.0/$metadata#Collection(event)",
  "@odata.nextLink": "https://graph.microsoft.com/v1.0/me/calendars/BBB=/calendarView?$skiptoken=abc",
  "value": [
    {"id": "AAMk-1", "subject": "Design review", "type": "occurrence", "seriesMasterId": " master-1 ",
     "iCalUId": "040000008200E00074C5B7101A82E008", "isAllDay": false, "isCancelled": false, "isOrganizer": false,
     "start": {"dateTime": "2024-03-09T17:00:00.0000000", "timeZone": "UTC"},
     "end": {"dateTime": "2024-03-09T18:00:00.0000000", "timeZone": "UTC"},
     "organizer": {"emailAddress": {"name": "Carla Diaz", "address": "Carla@Contoso.com"}},
     "attendees": [
       {"type": "required", "status": {"response": "accepted", "time": "2024-03-01T10:00:00Z"},
        "emailAddress": {"name": "Ana Lopez", "address": "ANA@contoso.com"}},
       {"type": "optional", "status": {"response": "none"}, "emailAddress": {"address": "bo@contoso.com"}},
       {"type": "resource", "status": {"response": "tentativelyAccepted"},
        "emailAddress": {"name": "Room 4", "address": "room4@contoso.com"}},
       {"type": "required", "status": {"response": "notResponded"}, "emailAddress": {"name": "  "}}],
     "responseStatus": {"response": "tentativelyAccepted", "time": "0001-01-01T00:00:00Z"},
     "onlineMeeting": {"joinUrl": "https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2E%40thread.v2/0?context=%7b%7d"},
     "onlineMeetingUrl": "https://zoom.us/j/1",
     "location": {"displayName": "https://acme.webex.com/meet/x"}, "bodyPreview": "Products: Vantage+"},
    {"id": "AAMk-2", "subject": "Design review", "type": "occurrence", "seriesMasterId": "master-1",
     "start": {"dateTime": "2024-03-11T09:00:00", "timeZone": "America/Los_Angeles"},
     "end": {"dateTime": "2024-03-11T10:00:00", "timeZone": "Pacific Standard Time"},
     "isCancelled": true, "responseStatus": {"response": "declined"},
     "onlineMeetingUrl": "https://zoom.us/j/1", "location": {"displayName": "https://acme.webex.com/meet/x"}},
    {"id": "AAMk-3", "subject": "Offsite", "isAllDay": true,
     "start": {"dateTime": "2024-05-06T00:00:00.0000000", "timeZone": "UTC"},
     "end": {"dateTime": "2024-05-07T00:00:00.0000000", "timeZone": "UTC"},
     "location": {"displayName": "Lisbon"}, "bodyPreview": "Dial in https://acme.webex.com/meet/x or https://zoom.us/j/2"},
    {"id": "AAMk-4", "subject": "Mine", "isOrganizer": true, "start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"},
     "organizer": {"emailAddress": {"name": "Ana", "address": "ana@contoso.com"}},
     "attendees": [{"type": "required", "status": {"response": "none"}, "emailAddress": {"address": "guest@x.com"}}],
     "responseStatus": {"response": "notResponded"}},
    {"id": "AAMk-5", "start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"},
     "end": {"dateTime": "2024-05-06T09:00:00", "timeZone": "UTC"}, "responseStatus": {"response": "declined"}},
    {"id": "AAMk-6", "start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"}, "end": {"timeZone": "UTC"},
     "organizer": {"emailAddress": {"address": "ana@contoso.com"}},
     "attendees": [{"emailAddress": {"address": "ana@contoso.com"}, "status": {"response": "organizer"}, "type": "required"}],
     "responseStatus": {"response": "organizer"}},
    {"id": "AAMk-7", "start": {"timeZone": "UTC"}},
    {"id": "AAMk-8", "start": {"dateTime": "yesterday", "timeZone": "UTC"}},
    {"subject": "no id", "start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"}},
    {"id": "AAMk-9", "start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"},
     "organizer": {"emailAddress": {"address": "Org@x.com"}},
     "attendees": [{"emailAddress": {"address": "Me@Contoso.com"}, "type": "required", "status": {"response": "accepted"}}],
     "responseStatus": {"response": "accepted"}}
  ]})json";

TEST(MicrosoftGraphCalendarAPI, CalendarViewsAreReadAsTheServiceWritesThem) {
    // The account address is in mixed case and belongs to none of the attendees of AAMk-1, while
    // AAMk-9 lists it. The two events thus show the response being found with and without a
    // matching attendee.
    const auto page = Graph::events(kViewPage, "microsoft:me@contoso.com", "Me@Contoso.com", "BBB=", "Calendar",
                                    zoneNamed("America/Los_Angeles"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->next, "https://graph.microsoft.com/v1.0/me/calendars/BBB=/calendarView?$skiptoken=abc");
    std::vector<std::string> ids;
    for (const CalendarEvent& event : page->items) {
        ids.push_back(event.id);
    }
    // An event needs an id and a readable start: AAMk-7 has no dateTime, AAMk-8 has "yesterday",
    // and one entry has no id. A bad or missing end is no reason to drop one, so AAMk-5 and AAMk-6
    // stay, in page order.
    EXPECT_EQ(ids, (std::vector<std::string>{"AAMk-1", "AAMk-2", "AAMk-3", "AAMk-4", "AAMk-5", "AAMk-6", "AAMk-9"}));

    const CalendarEvent& review = *findEvent(*page, "AAMk-1");
    EXPECT_EQ(review.provider, CalendarProviderKind::microsoft);
    EXPECT_EQ(review.calendarID, "BBB=");
    EXPECT_EQ(review.start, utc("2024-03-09T17:00:00Z"));
    EXPECT_EQ(review.end, utc("2024-03-09T18:00:00Z"));
    EXPECT_EQ(review.seriesID, "master-1");
    EXPECT_EQ(review.icalUID, "040000008200E00074C5B7101A82E008");
    EXPECT_EQ(review.status, CalendarEvent::Status::confirmed);
    // No attendee has the account's address, so the answer comes from the event's own
    // responseStatus.
    EXPECT_EQ(review.selfResponse, CalendarResponse::tentative);
    // The JSON lists four attendees. The organizer isn't among them and is put in front, which
    // moves each listed attendee up by one index.
    ASSERT_EQ(review.attendees.size(), 5u);
    // The organizer has no response in the JSON and is given accepted.
    EXPECT_EQ(review.attendees[0], CalendarAttendee::normalized("Carla Diaz", "carla@contoso.com",
                                                                CalendarResponse::accepted, true, false, false));
    EXPECT_EQ(review.attendees[1].email, "ana@contoso.com");
    EXPECT_EQ(review.attendees[2].response, CalendarResponse::needsAction);
    EXPECT_TRUE(review.attendees[3].isResource);
    EXPECT_EQ(review.attendees[3].response, CalendarResponse::tentative);
    // A blank name and a missing address both become nullopt, but the attendee still counts as
    // one.
    EXPECT_EQ(review.attendees[4].name, std::nullopt);
    EXPECT_EQ(review.attendees[4].email, std::nullopt);
    EXPECT_EQ(review.attendees[4].response, CalendarResponse::needsAction);
    // The event carries three different links. The joinUrl of onlineMeeting wins over
    // onlineMeetingUrl and over the link in the location.
    EXPECT_EQ(review.conference->kind, ConferenceLink::Kind::teams);
    // Terms are gathered from the subject and from the body preview, and the plus sign stays part
    // of "Vantage+".
    EXPECT_EQ(review.contextTerms, (std::vector<std::string>{"Design", "Vantage+"}));

    // An exception of the series after the clocks changed, in a zone Graph did not convert.
    const CalendarEvent& moved = *findEvent(*page, "AAMk-2");
    EXPECT_EQ(moved.start, utc("2024-03-11T16:00:00Z"));
    // The end reads as 10:00Z, six hours before the start, so it is raised to the start and the
    // event gets zero length.
    EXPECT_EQ(moved.end, utc("2024-03-11T16:00:00Z"));  // an unknown zone reads as UTC, before the start
    EXPECT_TRUE(moved.isCancelled());
    EXPECT_EQ(moved.selfResponse, CalendarResponse::accepted);  // no attendees
    // Without an onlineMeeting object the onlineMeetingUrl is next, still ahead of the webex link
    // in the location.
    EXPECT_EQ(moved.conference, (ConferenceLink{"https://zoom.us/j/1", ConferenceLink::Kind::zoom}));

    const CalendarEvent& offsite = *findEvent(*page, "AAMk-3");
    EXPECT_TRUE(offsite.isAllDay);
    // Graph gives the day as midnight UTC, which is 17:00 the day before in Los Angeles. Both ends
    // move to the nearest local midnight, so the event covers 6 May there.
    EXPECT_EQ(offsite.start, utc("2024-05-06T07:00:00Z"));
    EXPECT_EQ(offsite.end, utc("2024-05-07T07:00:00Z"));
    // "Lisbon" holds no link, so the search goes on to the body preview, where the webex link
    // stands before the zoom one.
    EXPECT_EQ(offsite.conference->kind, ConferenceLink::Kind::webex);

    const CalendarEvent& mine = *findEvent(*page, "AAMk-4");
    // For the organizer the "notResponded" in responseStatus is overridden, since holding the
    // meeting implies attending.
    EXPECT_EQ(mine.selfResponse, CalendarResponse::accepted);
    ASSERT_EQ(mine.attendees.size(), 2u);
    EXPECT_TRUE(mine.attendees[0].isOrganizer);
    // The organizer's address differs from the account address passed in. It is the event's
    // isOrganizer flag that marks this attendee as the user, which covers accounts with a second
    // address.
    EXPECT_TRUE(mine.attendees[0].isSelf);
    EXPECT_EQ(mine.end, mine.start);

    // The end is an hour before the start, so it is raised to the start.
    EXPECT_EQ(findEvent(*page, "AAMk-5")->end, findEvent(*page, "AAMk-5")->start);
    EXPECT_EQ(findEvent(*page, "AAMk-5")->selfResponse, CalendarResponse::accepted);
    EXPECT_EQ(findEvent(*page, "AAMk-5")->title, "");

    const CalendarEvent& listed = *findEvent(*page, "AAMk-6");
    // The organizer is already listed under the same address, so no second entry is put in front.
    ASSERT_EQ(listed.attendees.size(), 1u);
    EXPECT_TRUE(listed.attendees[0].isOrganizer);
    EXPECT_EQ(listed.selfResponse, CalendarResponse::accepted);

    const CalendarEvent& invited = *findEvent(*page, "AAMk-9");
    // The organizer goes in front here too. The user is found by address regardless of case, at
    // index 1.
    ASSERT_EQ(invited.attendees.size(), 2u);
    EXPECT_FALSE(invited.attendees[0].isSelf);
    EXPECT_TRUE(invited.attendees[1].isSelf);
    EXPECT_EQ(invited.attendees[1].email, "me@contoso.com");
}

TEST(MicrosoftGraphCalendarAPI, AllDayEventsLandOnTheCallersMidnights) {
    // The same page without an account address and in another zone, so differences from the
    // previous test come from these arguments.
    const auto page = Graph::events(kViewPage, "m", std::nullopt, "c", std::nullopt, zoneNamed("Europe/Berlin"));
    ASSERT_TRUE(page);
    const CalendarEvent& offsite = *findEvent(*page, "AAMk-3");
    // Midnight UTC is 02:00 in Berlin, so the nearest local midnight is two hours earlier, on 5
    // May in UTC.
    EXPECT_EQ(offsite.start, utc("2024-05-05T22:00:00Z"));
    EXPECT_EQ(offsite.end, utc("2024-05-06T22:00:00Z"));
    // Without the account's address nobody is the user.
    for (const CalendarAttendee& attendee : findEvent(*page, "AAMk-9")->attendees) {
        EXPECT_FALSE(attendee.isSelf);
    }
    for (const char* body : {"", "[{}]", "true"}) {
        EXPECT_FALSE(Graph::events(body, "m", std::nullopt, "c", std::nullopt, zoneNamed("Europe/Berlin"))) << body;
    }
}

// Of a repeated member the first counts, and a member of another type is absent.
TEST(MicrosoftGraphCalendarAPI, EventsReadTheFirstOfRepeatedMembersAndDropMistypedOnes) {
    // Each repeated member has two different values, so taking the last one would show up in a
    // check below.
    const auto page = Graph::events(R"({"value": [
        {"id": "first", "id": "second", "subject": "Early", "subject": "Late", "isAllDay": "true",
         "isCancelled": null, "isCancelled": true,
         "start": {"dateTime": "2024-05-06T10:00:00", "timeZone": "UTC"}, "start": {"dateTime": "2024-05-07T10:00:00"},
         "attendees": [{"type": "resource", "type": "required", "status": {"response": "declined"},
                        "emailAddress": {"address": "Room@Contoso.com"}, "emailAddress": {"address": "b@contoso.com"}}],
         "onlineMeeting": "https://teams.microsoft.com/meet/1", "bodyPreview": "https://zoom.us/j/1"}]})",
                                    "m", "room@contoso.com", "c", std::nullopt, zoneNamed("Europe/Berlin"));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->items.size(), 1u);
    const CalendarEvent& event = page->items.front();
    EXPECT_EQ(event.id, "first");
    EXPECT_EQ(event.title, "Early");
    EXPECT_FALSE(event.isAllDay);
    // The first isCancelled is null, which counts as absent. The true after it isn't used as a
    // substitute, so the event stays confirmed.
    EXPECT_EQ(event.status, CalendarEvent::Status::confirmed);
    EXPECT_EQ(event.start, utc("2024-05-06T10:00:00Z"));
    ASSERT_EQ(event.attendees.size(), 1u);
    EXPECT_EQ(event.attendees[0].email, "room@contoso.com");
    EXPECT_TRUE(event.attendees[0].isSelf);
    EXPECT_TRUE(event.attendees[0].isResource);
    EXPECT_EQ(event.attendees[0].response, CalendarResponse::declined);
    // A string where the onlineMeeting object belongs is ignored together with its teams link, and
    // the preview supplies the zoom link.
    ASSERT_TRUE(event.conference);
    EXPECT_EQ(event.conference->url, "https://zoom.us/j/1");
}

}  // namespace
}  // namespace nolt
