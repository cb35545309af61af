/*
 * Rebuilds a calendar event from the snapshot a meeting keeps and finds the passage that a time in
 * seconds falls on. Both functions read only the meeting passed in and keep no state between
 * calls. Both answer with an empty optional when there is nothing to give.
 */
#include "app/pipeline/MeetingLinks.h"

#include <algorithm>
#include <ranges>

#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt::MeetingLinks {

std::optional<CalendarEvent> briefEvent(const Meeting& meeting) {
    const std::optional<MeetingCalendarEvent>& snapshot = meeting.calendarEvent.optional();
    if (!snapshot) return std::nullopt;
    CalendarEvent event{
        .id = snapshot->eventID, .provider = snapshot->provider, .calendarName = snapshot->calendarName};
    const std::string title = snapshot->title ? std::string(Whitespace::trimmed(*snapshot->title)) : std::string();
    // A title of blanks only is trimmed to empty and so counts as missing.
    event.title = title.empty() ? meeting.title : title;
    event.start = snapshot->start.value_or(meeting.createdAt);
    // Needs event.start set first: a start at second 1000 with no stored end gives 1000 + 1800 =
    // 2800.
    event.end = snapshot->end.value_or(Timestamp(event.start.secondsSinceReferenceDate() + defaultEventSeconds));
    event.isAllDay = snapshot->isAllDay;
    for (const MeetingAttendee& attendee : meeting.attendees) {
        event.attendees.push_back(CalendarAttendee{
            .name = attendee.name,
            .email = attendee.email,
            .response = attendee.response ? CalendarResponse(*attendee.response) : CalendarResponse::unknown,
            .isOrganizer = attendee.isOrganizer,
            .isSelf = attendee.isSelf});
    }
    if (snapshot->conferenceURL && ConferenceLink::isURLText(*snapshot->conferenceURL)) {
        // A URL with a missing or unknown kind is still kept, as kind other; text that is no URL
        // leaves the event without a conference.
        const std::optional<ConferenceLink::Kind> kind =
            snapshot->conferenceKind ? ConferenceLink::kindFromText(*snapshot->conferenceKind) : std::nullopt;
        event.conference = ConferenceLink{*snapshot->conferenceURL, kind.value_or(ConferenceLink::Kind::other)};
    }
    event.seriesID = snapshot->seriesID;
    event.contextTerms = snapshot->contextTerms;
    return event;
}

std::optional<UUID> passageAt(const Meeting& meeting, double seconds) {
    const std::vector<TranscriptSegment> ordered = TranscriptTimeline::orderedSegments(meeting);
    // The tolerance lets a passage reach into the next one, so the walk starts at the end. With
    // passages at 0–10 and 10–20, second 11 fits both and the later one wins.
    for (const TranscriptSegment& passage : std::views::reverse(ordered)) {
        const double start = TranscriptTimeline::meetingSeconds(passage, meeting);
        // A passage that ends before it starts counts as length 0, so it still covers the
        // tolerance.
        const double length = std::max(0.0, passage.endSeconds - passage.startSeconds);
        if (start <= seconds && seconds <= start + length + passageTolerance) return passage.id;
    }
    return std::nullopt;
}

}  // namespace nolt::MeetingLinks
