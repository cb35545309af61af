/*
 * Checks how a calendar event is linked to a meeting and what is later drawn from that link. apply
 * copies the event into a snapshot, turns its invitees into attendees and may replace the title.
 * The other functions read the meeting only: they summarise the invitees, list names, gather
 * vocabulary for transcription and word the hints for the writer. Several of them share rules for
 * names and terms, such as ignoring case when looking for duplicates and skipping blank texts.
 */
#include "core/model/MeetingCalendarLink.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace MeetingCalendarLink;

CalendarAttendee person(std::optional<std::string> name, std::optional<std::string> email, bool isSelf = false) {
    return CalendarAttendee{.name = std::move(name), .email = std::move(email), .isSelf = isSelf};
}

// The four invitees each stand for a case: the organiser with an address, one with neither name
// nor address, a room, and the user. The title has spaces around it to show where trimming
// happens.
CalendarEvent sampleEvent() {
    CalendarEvent event;
    event.id = "evt-1";
    event.provider = CalendarProviderKind::google;
    event.calendarName = "Work";
    event.title = "  Roadmap review  ";
    event.start = Timestamp(800'000'000);
    event.end = Timestamp(800'003'600);
    event.conference = ConferenceLink{.url = "https://meet.example/abc", .kind = ConferenceLink::Kind::meet};
    event.contextTerms = {"Nolt", "OKR"};
    event.icalUID = "uid-1";
    event.attendees = {person("Ann Lee", "ann@example.com"), person(std::nullopt, std::nullopt),
                       CalendarAttendee{.name = "Room 4", .isResource = true}, person("Me", "me@example.com", true)};
    event.attendees[0].isOrganizer = true;
    event.attendees[0].response = CalendarResponse::accepted;
    return event;
}

MeetingAttendee attendee(std::string name, bool isSelf = false) {
    return MeetingAttendee{.name = std::move(name), .isSelf = isSelf, .source = "google"};
}

TEST(MeetingCalendarLinkTest, ApplyCopiesTheEventAndItsPeople) {
    Meeting meeting{Timestamp(1)};
    // An earlier link with an unknown field. apply has to replace it as a whole, since fields of
    // the old event say nothing about the new one.
    meeting.calendarEvent = MeetingCalendarEvent{
        .provider = CalendarProviderKind::microsoft, .eventID = "old", .unknownFields = {{"x", JSONValue(1)}}};
    apply(sampleEvent(), meeting, Timestamp(5));

    ASSERT_TRUE(meeting.calendarEvent);
    const MeetingCalendarEvent& snapshot = *meeting.calendarEvent;
    EXPECT_EQ(snapshot.provider, CalendarProviderKind::google);
    EXPECT_EQ(snapshot.eventID, "evt-1");
    // The snapshot keeps the title exactly as the calendar gave it; only the meeting's own title,
    // checked further down, is trimmed.
    EXPECT_EQ(snapshot.title, "  Roadmap review  ");
    EXPECT_EQ(snapshot.conferenceURL, "https://meet.example/abc");
    EXPECT_EQ(snapshot.conferenceKind, "meet");
    EXPECT_EQ(snapshot.contextTerms, (std::vector<std::string>{"Nolt", "OKR"}));
    EXPECT_EQ(snapshot.linkedAt, Timestamp(5));
    EXPECT_TRUE(snapshot.unknownFields.empty());

    // The invitee without name and address still counts, so four invitees less the room make
    // three.
    ASSERT_EQ(meeting.attendees.size(), 3u) << "the room is left out";
    EXPECT_EQ(meeting.attendees[0].name, "Ann Lee");
    EXPECT_TRUE(meeting.attendees[0].isOrganizer);
    EXPECT_EQ(meeting.attendees[0].response, "accepted");
    EXPECT_EQ(meeting.attendees[0].source, "google");
    // The user was fourth in the event and moves up to index 2 because the room before it is gone.
    EXPECT_TRUE(meeting.attendees[2].isSelf);
    EXPECT_EQ(meeting.title, "Roadmap review");
    EXPECT_TRUE(isLinked(meeting, sampleEvent()));
    // The event identifier is the same here, so only the provider can tell the two events apart.
    CalendarEvent elsewhere = sampleEvent();
    elsewhere.provider = CalendarProviderKind::microsoft;
    EXPECT_FALSE(isLinked(meeting, elsewhere));
    EXPECT_FALSE(isLinked(Meeting{Timestamp(1)}, sampleEvent()));
}

TEST(MeetingCalendarLinkTest, ApplyingAgainKeepsIdentifiersOfInviteesWithAnAddress) {
    Meeting meeting{Timestamp(1)};
    apply(sampleEvent(), meeting, Timestamp(5));
    // Copied before the second apply, which replaces the attendees in place.
    const Meeting first = meeting;
    apply(sampleEvent(), meeting, Timestamp(6));
    // An attendee with an address is recognised again and keeps its identifier, so anything that
    // refers to it stays valid after the event is applied once more.
    EXPECT_EQ(meeting.attendees[0].id, first.attendees[0].id);
    EXPECT_NE(meeting.attendees[1].id, first.attendees[1].id) << "no address, a fresh identifier";
    EXPECT_EQ(meeting.attendees[2].id, first.attendees[2].id);
    MeetingCalendarEvent relinked = *meeting.calendarEvent;
    // The link time is the one field expected to differ, 6 against 5. Once it is made equal, the
    // comparison covers all the rest of the snapshot.
    relinked.linkedAt = first.calendarEvent->linkedAt;
    EXPECT_EQ(relinked, *first.calendarEvent);
}

TEST(MeetingCalendarLinkTest, OnlyAnUntitledOrBlankTitleIsReplaced) {
    struct Case {
        std::string title;
        std::string eventTitle;
        std::string expected;
    };
    // The two tests for blankness differ. A meeting title of spaces is replaced, but "\n" counts
    // as the user's own and stays. An event title of " \n " does count as blank, so an empty
    // meeting title becomes "Untitled meeting" and not white space.
    const std::vector<Case> cases = {
        {"Untitled meeting", "Sync", "Sync"},
        {"", "Sync", "Sync"},
        {"  ", "Sync", "Sync"},
        {"Mine", "Sync", "Mine"},
        {"\n", "Sync", "\n"},
        {"", " \n ", "Untitled meeting"},
    };
    for (const Case& c : cases) {
        Meeting meeting{Timestamp(1)};
        meeting.title = c.title;
        CalendarEvent event = sampleEvent();
        event.title = c.eventTitle;
        apply(event, meeting, Timestamp(5));
        EXPECT_EQ(meeting.title, c.expected) << "'" << c.title << "'";
        // The snapshot takes the event's title in every case, even when the meeting keeps its own.
        EXPECT_EQ(meeting.calendarEvent->title, c.eventTitle);
    }
    // An event with nobody but a room gives an empty list, not an attendee named after the room.
    CalendarEvent roomOnly = sampleEvent();
    roomOnly.attendees = {CalendarAttendee{.name = "Room", .isResource = true}};
    Meeting meeting{Timestamp(1)};
    apply(roomOnly, meeting, Timestamp(5));
    EXPECT_TRUE(meeting.attendees.empty());
}

TEST(MeetingCalendarLinkTest, InviteeSummary) {
    EXPECT_FALSE(inviteeSummary({}));
    // The user is not counted as an invitee, so a meeting with only the user has no summary, just
    // like an empty list.
    EXPECT_FALSE(inviteeSummary(std::vector{attendee("Me", true)}));
    // Three names are spelled out and the rest are counted: four invitees leave 1 more, five leave
    // 2 more.
    EXPECT_EQ(inviteeSummary(std::vector{attendee("A"), attendee("B"), attendee("C"), attendee("D")}),
              "A, B, C and 1 more");
    EXPECT_EQ(inviteeSummary(std::vector{attendee("A"), attendee("B"), attendee("C"), attendee("D"), attendee("E")}),
              "A, B, C and 2 more");
    // A blank name falls back to the address, which is shown as stored, with its capitals and its
    // trailing space. The other attendee has an address as its name and no email, so it gives
    // nothing to show and is left out.
    MeetingAttendee addressOnly = attendee("  ");
    addressOnly.email = "Bo@Example.com ";
    EXPECT_EQ(inviteeSummary(std::vector{attendee("a@b"), addressOnly}), "Bo@Example.com ");
}

TEST(MeetingCalendarLinkTest, AttendeeNamesAreUniqueIgnoringCase) {
    Meeting meeting{Timestamp(1)};
    // "ANN " and "ann" are duplicates of "Ann" after trimming and ignoring case, and the first
    // spelling wins. The name of 90 characters is cut to 80.
    meeting.attendees = {attendee("Ann"), attendee("ANN "), attendee("ann"), attendee("Me", true),
                         attendee(std::string(90, 'x'))};
    EXPECT_EQ(attendeeNames(meeting), (std::vector<std::string>{"Ann", "Me", std::string(80, 'x')}));
    // The second argument decides whether the user's own name is included.
    EXPECT_EQ(attendeeNames(meeting, false), (std::vector<std::string>{"Ann", std::string(80, 'x')}));
}

TEST(MeetingCalendarLinkTest, TranscriptionVocabulary) {
    Meeting meeting{Timestamp(1)};
    meeting.attendees = {attendee("Ann Lee")};
    meeting.calendarEvent = MeetingCalendarEvent{
        .provider = CalendarProviderKind::google, .eventID = "e", .contextTerms = {"NOLT", " OKR ", "ann lee"}};
    meeting.termNotes = {MeetingTermNote{.canonical = "Kubernetes"}};
    meeting.termCorrections = {MeetingTermCorrection{.canonical = "kubernetes"},
                               MeetingTermCorrection{.canonical = "Postgres"}};
    const std::vector<std::string> personal = {" Nolt ", "", "nolt"};
    // Sources are taken in order: personal terms, attendees, invite terms, term notes,
    // corrections. " Nolt " is trimmed and comes first, so "nolt" and "NOLT" are dropped; "ann
    // lee" repeats the attendee and "kubernetes" the note. An earlier source therefore decides the
    // spelling.
    EXPECT_EQ(transcriptionVocabulary(personal, &meeting),
              (std::vector<std::string>{"Nolt", "Ann Lee", "OKR", "Kubernetes", "Postgres"}));
    // Without a meeting only the personal terms remain, still trimmed and without duplicates.
    EXPECT_EQ(transcriptionVocabulary(personal, nullptr), std::vector<std::string>{"Nolt"});
    // The last argument limits the length of the list; 0 is a real limit and gives an empty list.
    EXPECT_TRUE(transcriptionVocabulary(personal, &meeting, 0).empty());
    EXPECT_EQ(transcriptionVocabulary(personal, &meeting, 2).size(), 2u);
}

TEST(MeetingCalendarLinkTest, WriterHints) {
    Meeting meeting{Timestamp(1)};
    EXPECT_FALSE(writerNameHint(meeting));
    EXPECT_FALSE(writerContextHint(meeting));

    // Five more than the hint takes: term0 to term39 are listed, and term40 to term44 are cut off.
    for (int i = 0; i < 45; ++i) {
        meeting.termNotes.push_back(MeetingTermNote{.canonical = "term" + std::to_string(i)});
    }
    const std::optional<std::string> termsOnly = writerContextHint(meeting);
    ASSERT_TRUE(termsOnly);
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // hint without fixing its end.
    EXPECT_EQ(termsOnly->rfind("TERM SPELLINGS (from the invite or explicit meeting notes; use only to spell terms "
                               "independently supported by the transcript. These do not prove the terms were spoken): "
                               "term0, term1, ",
                               0),
              0u);
    EXPECT_NE(termsOnly->find("term39"), std::string::npos);
    EXPECT_EQ(termsOnly->find("term40"), std::string::npos);
    // The line break only separates names from terms, so a hint with one section has none.
    EXPECT_EQ(termsOnly->find('\n'), std::string::npos);

    meeting.attendees = {attendee("Ann"), attendee("Me", true)};
    meeting.termNotes = {MeetingTermNote{.canonical = " spaced "}};
    // The names come first and include the user. The term is not trimmed here: " spaced " leaves
    // two spaces after the colon and one at the end.
    EXPECT_EQ(writerContextHint(meeting),
              "NAME SPELLINGS (from the calendar invite; use only to spell names heard in the transcript. This is not "
              "a list of who attended or spoke): Ann, Me\n"
              "TERM SPELLINGS (from the invite or explicit meeting notes; use only to spell terms independently "
              "supported by the transcript. These do not prove the terms were spoken):  spaced ");
}

}  // namespace
}  // namespace nolt
