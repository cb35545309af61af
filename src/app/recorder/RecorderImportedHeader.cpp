/*
 * Builds the header's texts from a meeting's recorder origin and the calendar events it is handed,
 * keeping their order. Names from outside, the device's and the events' titles, go through
 * OutsideText::isolated before they join fixed words.
 */
#include "app/recorder/RecorderImportedHeader.h"
#include "core/text/OutsideText.h"

namespace nolt {

std::optional<RecorderImportedHeader> RecorderImportedHeader::of(const Meeting& meeting,
                                                                 const std::vector<CalendarEvent>& events,
                                                                 const DateFormatter& dateTimes) {
    if (!meeting.recorderCapture) return std::nullopt;
    const RecorderCaptureOrigin& origin = *meeting.recorderCapture;
    RecorderImportedHeader header;
    header.deviceLabel = "Recorded on " + OutsideText::isolated(origin.deviceName);
    // Every kind other than exactly "watch" gets the phone symbol, an unknown one included.
    header.systemImage = origin.deviceKind == "watch" ? "applewatch" : "iphone";
    // A capture that doesn't say counts as exactly timed.
    header.timingEstimated = origin.timingEstimated.value_or(false);
    header.calendarLabel = meeting.calendarEvent ? "Calendar event linked" : "Not linked · Choose event";
    header.events.reserve(events.size());
    for (const CalendarEvent& event : events) {
        header.events.push_back(
            {event.key(), dateTimes.format(event.start) + " · " + OutsideText::isolated(event.meetingTitle())});
    }
    return header;
}

}  // namespace nolt
