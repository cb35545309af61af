/*
 * Checks the calendar value types: the cleaning of names and addresses, the JSON forms, the kinds
 * stored as text, and what an event tells about itself. Cleaning belongs to normalized() and
 * clean(), not to decoding, so JSON gives back what was stored. Encoded JSON is compared as whole
 * text, so the order of the keys and the escaping are part of what is checked.
 */
#include "core/calendar/CalendarAttendee.h"
#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarInfo.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/calendar/CalendarText.h"
#include "core/calendar/ConferenceLink.h"
#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using test::decoded;
using test::encoded;

// Name and address are both trimmed, and a blank one becomes nullopt instead of an empty text.
// Lower-casing applies to the address alone: "Ana Lopez" keeps its capitals.
TEST(CalendarAttendee, NormalizedTrimsDropsBlankAndLowerCasesTheAddress) {
    const CalendarAttendee padded = CalendarAttendee::normalized("  \n ", "  Ana.Lopez@EXAMPLE.com\t");
    EXPECT_EQ(padded.name, std::nullopt);
    EXPECT_EQ(padded.email, "ana.lopez@example.com");
    EXPECT_EQ(padded.response, CalendarResponse::unknown);
    EXPECT_EQ(CalendarAttendee::normalized(" Ana ", "").email, std::nullopt);
    EXPECT_EQ(CalendarAttendee::normalized(" Ana Lopez ", std::nullopt).name, "Ana Lopez");
    // Locale-independent full lower-casing.
    EXPECT_EQ(CalendarAttendee::normalized(std::nullopt, "İSTANBUL@X.TR").email, "i\u0307stanbul@x.tr");
}

TEST(CalendarAttendee, JSONKeepsWhatIsStoredAndLeavesAbsentKeysOut) {
    // The empty name, the capitals in the address and the unfamiliar response "maybe" must survive
    // decoding, although normalized() would change the first two.
    const auto read = decoded<CalendarAttendee>(
        R"({"name":"","email":"ANA@X.COM","response":"maybe","isOrganizer":true,"isSelf":false,"isResource":false})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "");
    EXPECT_EQ(read->email, "ANA@X.COM");
    EXPECT_EQ(read->response.rawValue, "maybe");
    // The unset name has no key at all, not a null, while the response and the three flags are
    // written even at their defaults.
    EXPECT_EQ(encoded(CalendarAttendee{.email = "a@x"}),
              R"({"email":"a@x","response":"unknown","isOrganizer":false,"isSelf":false,"isResource":false})");
    // In turn: isResource is missing, the response is a number, the name is a number, and the
    // value is an array instead of an object. The name may be absent, but not of another type.
    for (const char* bad :
         {R"({"response":"accepted","isOrganizer":false,"isSelf":false})",
          R"({"response":1,"isOrganizer":false,"isSelf":false,"isResource":false})",
          R"({"name":3,"response":"accepted","isOrganizer":false,"isSelf":false,"isResource":false})", R"([])"}) {
        EXPECT_FALSE(decoded<CalendarAttendee>(bad)) << bad;
    }
}

TEST(CalendarInfo, AllFourKeysAreRequired) {
    const CalendarInfo info{.id = "work@x.com", .name = "Work", .isPrimary = true, .selectedByDefault = true};
    EXPECT_EQ(encoded(info), R"({"id":"work@x.com","name":"Work","isPrimary":true,"selectedByDefault":true})");
    EXPECT_EQ(decoded<CalendarInfo>(encoded(info)), info);
    // The missing selectedByDefault does not fall back to false; the object is refused. A text in
    // place of a boolean is refused too.
    EXPECT_FALSE(decoded<CalendarInfo>(R"({"id":"a","name":"A","isPrimary":false})"));
    EXPECT_FALSE(decoded<CalendarInfo>(R"({"id":"a","name":"A","isPrimary":"no","selectedByDefault":true})"));
}

TEST(CalendarKinds, OpenKindsKeepAnyTextAndClosedOnesRefuseIt) {
    const struct {
        const char* raw;
        const char* displayName;
    } providers[] = {{"google", "Google Calendar"},
                     {"microsoft", "Outlook"},
                     {"eventKit", "Calendar on this computer"},
                     {"Google", "Google"},
                     {" caldav ", " caldav "}};
    // Known kinds are matched exactly: "google" has a display name of its own, while "Google" is
    // an unfamiliar kind shown by its raw text. The spaces around "caldav" stay, so the text is
    // written back as it was read.
    for (const auto& row : providers) {
        const auto kind = decoded<CalendarProviderKind>(std::string("\"") + row.raw + "\"");
        ASSERT_TRUE(kind) << row.raw;
        EXPECT_EQ(kind->displayName(), row.displayName);
        EXPECT_EQ(encoded(*kind), std::string("\"") + row.raw + "\"");
    }
    EXPECT_FALSE(decoded<CalendarProviderKind>("7"));
    EXPECT_FALSE(decoded<CalendarResponse>("null"));

    EXPECT_EQ(CalendarEvent::statusFromText("cancelled"), CalendarEvent::Status::cancelled);
    // Status is a closed kind, so another case, the one-l spelling and even "unknown" give nullopt
    // instead of a fallback.
    for (const char* text : {"Cancelled", "canceled", "", "unknown"}) {
        EXPECT_EQ(CalendarEvent::statusFromText(text), std::nullopt) << text;
    }
    EXPECT_FALSE(decoded<ConferenceLink>(R"({"url":"https://zoom.us/j/1","kind":"skype"})"));
    EXPECT_FALSE(decoded<ConferenceLink>(R"({"url":"not a url","kind":"zoom"})"));
    EXPECT_FALSE(decoded<ConferenceLink>(R"({"kind":"zoom"})"));
    const ConferenceLink link{.url = "https://meet.google.com/abc-defg-hij", .kind = ConferenceLink::Kind::meet};
    // The encoder writes each slash as \/, which JSON permits; in the raw string the backslashes
    // stand for themselves.
    EXPECT_EQ(encoded(link), R"({"url":"https:\/\/meet.google.com\/abc-defg-hij","kind":"meet"})");
    EXPECT_EQ(decoded<ConferenceLink>(encoded(link)), link);
    for (const ConferenceLink::Kind kind : ConferenceLink::allKinds) {
        EXPECT_EQ(ConferenceLink::kindFromText(ConferenceLink::kindText(kind)), kind);
    }
    EXPECT_EQ(ConferenceLink::displayName(ConferenceLink::Kind::other), "Video call");
}

// Provider, account and id are the parts of key(); the calendar and the title do not enter it.
CalendarEvent sampleEvent() {
    CalendarEvent event;
    event.id = "evt1";
    event.provider = CalendarProviderKind::google;
    event.accountID = "google:me@x.com";
    event.calendarID = "primary";
    event.title = "Weekly";
    return event;
}

TEST(CalendarEvent, KeyPeopleAndAnswers) {
    CalendarEvent event = sampleEvent();
    EXPECT_EQ(event.key(), "google|google:me@x.com|evt1");
    CalendarEvent other = event;
    // An account ID may itself contain the separator and goes into the key unchanged, so keys are
    // compared whole and cannot be split back at '|'.
    other.accountID = "google:a|b";
    EXPECT_EQ(other.key(), "google|google:a|b|evt1");
    EXPECT_NE(other.key(), event.key());

    event.attendees = {CalendarAttendee{.name = "Org", .isOrganizer = true},
                       CalendarAttendee{.name = "Room 4", .isResource = true},
                       CalendarAttendee{.name = "Me", .isSelf = true}};
    // people() leaves out resources such as rooms and keeps the others in order, the organizer and
    // the user's own entry included.
    const std::vector<CalendarAttendee> people = event.people();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].name, "Org");
    EXPECT_EQ(people[1].name, "Me");

    CalendarEvent flipped = event;
    // Equality of events reaches into the attendees: a single flag makes them differ.
    flipped.attendees[2].isSelf = false;
    EXPECT_NE(flipped, event);

    // "Declined" with a capital does not count as declined, since the answer is matched exactly.
    for (const char* answer : {"needsAction", "tentative", "Declined", "accepted"}) {
        event.selfResponse = CalendarResponse(answer);
        EXPECT_FALSE(event.isDeclined()) << answer;
    }
    event.selfResponse = CalendarResponse::declined;
    EXPECT_TRUE(event.isDeclined());
    // Declining is the user's answer and cancelling is the event's status, so the first does not
    // bring about the second.
    EXPECT_FALSE(event.isCancelled());
    event.status = CalendarEvent::Status::cancelled;
    EXPECT_TRUE(event.isCancelled());
}

TEST(CalendarEvent, MeetingTitleTrimsAndCutsWholeCharacters) {
    // Three emoji held together by two joiners make 5 code points and 18 UTF-8 bytes. The limit of
    // 200 counts such a group as one, so the cut text has 3,600 bytes and no group is split.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character
    std::string emoji;
    for (int i = 0; i < 210; ++i) {
        emoji += family;
    }
    std::string cutEmoji;
    for (int i = 0; i < 200; ++i) {
        cutEmoji += family;
    }
    // Trimming comes before the cut: with the order reversed, three leading spaces would use up
    // part of the 200 and leave 197 letters. A title with nothing left after trimming gets the
    // fallback.
    const struct {
        std::string title;
        std::string expected;
    } rows[] = {
        {" \n\t ", "Untitled meeting"},
        {"", "Untitled meeting"},
        {"  Planning  ", "Planning"},
        {"   " + std::string(250, 'a'), std::string(200, 'a')},
        {emoji, cutEmoji},
    };
    for (const auto& row : rows) {
        CalendarEvent event = sampleEvent();
        event.title = row.title;
        EXPECT_EQ(event.meetingTitle(), row.expected) << row.title;
    }
}

TEST(CalendarText, CleanTrimsAndDropsEmptyTexts) {
    EXPECT_EQ(CalendarText::clean(std::nullopt), std::nullopt);
    // The no-break space U+00A0 counts as white space although it is not ASCII, so nothing remains
    // and the result is nullopt.
    EXPECT_EQ(CalendarText::clean("\u00A0\n"), std::nullopt);
    EXPECT_EQ(CalendarText::clean(" id-1\r\n"), "id-1");
}

}  // namespace
}  // namespace nolt
