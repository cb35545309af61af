// A linked meeting's calendar event rebuilt from its snapshot, and the passage a link's time
// points at.
#include <gtest/gtest.h>

#include "app/pipeline/MeetingLinks.h"

namespace nolt {
namespace {

// Rebuilds calendar events from meeting snapshots with briefEvent, and finds the transcript
// segment for a time in seconds with passageAt. The two event tests get their input from
// linkedMeeting, which titles the meeting "Roadmap" and creates it at Timestamp(1000), so a result
// with either value came from the meeting and not from the snapshot. The passage test needs no
// snapshot and sets its own segments.
Meeting linkedMeeting(MeetingCalendarEvent snapshot) {
    Meeting meeting(Timestamp(1000));
    meeting.title = "Roadmap";
    meeting.calendarEvent = std::move(snapshot);
    return meeting;
}

TEST(MeetingLinks, AnEventWithoutTimesStartsAtTheMeetingsCreationAndLastsHalfAnHour) {
    // A title of nothing but white space counts as blank, so the event takes the meeting's own
    // title.
    Meeting meeting = linkedMeeting({.provider = CalendarProviderKind::google, .eventID = "e1", .title = " \n "});
    meeting.attendees = {{.name = "Ada", .email = "ada@example.com", .isOrganizer = true, .response = "accepted"},
                         {.name = "Bo"}};
    const std::optional<CalendarEvent> event = MeetingLinks::briefEvent(meeting);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->id, "e1");
    EXPECT_EQ(event->title, "Roadmap");
    EXPECT_EQ(event->start, Timestamp(1000));
    // Half an hour is 1800 seconds, so 1000 + 1800 = 2800.
    EXPECT_EQ(event->end, Timestamp(2800));
    EXPECT_EQ(event->status, CalendarEvent::Status::confirmed);
    EXPECT_EQ(event->selfResponse, CalendarResponse::unknown);
    EXPECT_TRUE(event->accountID.empty());
    ASSERT_EQ(event->attendees.size(), 2U);
    EXPECT_EQ(event->attendees[0].response, CalendarResponse("accepted"));
    EXPECT_TRUE(event->attendees[0].isOrganizer);
    // Bo was stored without a response, which reads as unknown and does not drop him from the
    // list.
    EXPECT_EQ(event->attendees[1].response, CalendarResponse::unknown);
    // Without a snapshot there is no event at all, not one filled from the meeting's fallbacks.
    EXPECT_FALSE(MeetingLinks::briefEvent(Meeting(Timestamp(0))));
}

TEST(MeetingLinks, TheConferenceLinkKeepsAnUnknownKindAsOtherAndDropsAnInvalidURL) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> kind;
        std::optional<ConferenceLink> expected;
    };
    const Case cases[] = {
        {"https://zoom.us/j/1", "zoom", ConferenceLink{"https://zoom.us/j/1", ConferenceLink::Kind::zoom}},
        {"https://call.example/x", "jitsi", ConferenceLink{"https://call.example/x", ConferenceLink::Kind::other}},
        {"https://call.example/x", std::nullopt, ConferenceLink{"https://call.example/x", ConferenceLink::Kind::other}},
        {"not a url", "zoom", std::nullopt},
    };
    for (const Case& c : cases) {
        // The snapshot has its own title and times here, so none of the fallbacks apply: the end
        // stays 9 and does not become 5 + 1800.
        const Meeting meeting = linkedMeeting({.eventID = "e",
                                               .title = "Sync",
                                               .start = Timestamp(5),
                                               .end = Timestamp(9),
                                               .conferenceURL = c.url,
                                               .conferenceKind = c.kind});
        const std::optional<CalendarEvent> event = MeetingLinks::briefEvent(meeting);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->title, "Sync");
        EXPECT_EQ(event->end, Timestamp(9));
        // An invalid URL costs the event only its link, even when the kind is known; the event
        // itself was already asserted above.
        EXPECT_EQ(event->conference, c.expected);
    }
}

TEST(MeetingLinks, ALinksTimeFocusesTheLastPassageHoldingItWithTwoSecondsOfGrace) {
    Meeting meeting(Timestamp(0));
    const TranscriptSegment early{.startSeconds = 0, .endSeconds = 10};
    const TranscriptSegment overlapping{.startSeconds = 8, .endSeconds = 12};
    const TranscriptSegment late{.startSeconds = 30, .endSeconds = 29};  // a negative length counts as none
    meeting.transcriptSegments = {early, overlapping, late};
    EXPECT_EQ(MeetingLinks::passageAt(meeting, 5), early.id);
    // 9 lies in both 0 to 10 and 8 to 12, and the later segment wins.
    EXPECT_EQ(MeetingLinks::passageAt(meeting, 9), overlapping.id);
    // 13.5 is past the end at 12 but within the grace, which runs to 14.
    EXPECT_EQ(MeetingLinks::passageAt(meeting, 13.5), overlapping.id);
    // With its length taken as zero, the segment ends at 30 and the grace reaches 32, bound
    // included. Counted from the stored end of 29 it would stop at 31 and miss.
    EXPECT_EQ(MeetingLinks::passageAt(meeting, 32), late.id);
    // 20 is after 14 and before 30; a time in a gap gives nothing, not the nearest passage.
    EXPECT_FALSE(MeetingLinks::passageAt(meeting, 20));
}

}  // namespace
}  // namespace nolt
