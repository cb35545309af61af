#include "core/calendar/CalendarSchedule.h"

#include "core/text/CaseMapping.h"
#include "core/text/Normalization.h"

#include <algorithm>
#include <charconv>

namespace nolt::CalendarSchedule {

namespace {

// The shortest plain decimal that reads back to `seconds`, with ".0" after a whole number: never
// the exponent form, which the shortest general form picks for round times ("1.719e+09").
std::string secondsText(double seconds) {
    char buffer[512];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    if (text.find_first_of(".n") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

bool isMeetingLike(const CalendarEvent& event) {
    return !event.isAllDay && !event.isCancelled() && !event.isDeclined() && event.end > event.start;
}

std::string occurrenceKey(const CalendarEvent& event) {
    return secondsText(event.start.unixSeconds()) + "|" + secondsText(event.end.unixSeconds()) + "|" +
           CaseMapping::lowercased(event.title);
}

std::vector<CalendarEvent> upcomingToday(std::span<const CalendarEvent> events, Timestamp now, const TimeZone& zone) {
    const Timestamp dayEnd = zone.addingDays(zone.startOfDay(now), 1);
    struct Candidate {
        const CalendarEvent* event;
        std::string sortTitle;
    };
    std::vector<Candidate> kept;
    for (const CalendarEvent& event : events) {
        if (isMeetingLike(event) && event.end > now && event.start < dayEnd) {
            kept.push_back({&event, Normalization::nfc(event.title)});
        }
    }
    // UTF-8 byte order is code point order.
    std::ranges::stable_sort(kept, [](const Candidate& a, const Candidate& b) {
        if (a.event->start != b.event->start) {
            return a.event->start < b.event->start;
        }
        return a.sortTitle < b.sortTitle;
    });
    std::vector<CalendarEvent> upcoming;
    OccurrenceKeys seen;
    for (const Candidate& candidate : kept) {
        if (seen.insert(occurrenceKey(*candidate.event)).second) {
            upcoming.push_back(*candidate.event);
        }
    }
    return upcoming;
}

std::vector<CalendarEvent> nudges(std::span<const CalendarEvent> events, Timestamp now, bool enabled,
                                  bool isRecording, const OccurrenceKeys& alreadyNudged, const TimeZone& zone) {
    std::vector<CalendarEvent> due;
    if (!enabled || isRecording) {
        return due;
    }
    for (CalendarEvent& event : upcomingToday(events, now, zone)) {
        if (!event.conference || alreadyNudged.contains(occurrenceKey(event))) {
            continue;
        }
        if (event.start - nudgeLead <= now && now <= event.start + nudgeGrace) {
            due.push_back(std::move(event));
        }
    }
    return due;
}

std::optional<Timestamp> nextNudgeCheck(std::span<const CalendarEvent> events, Timestamp after,
                                        const OccurrenceKeys& alreadyNudged, const TimeZone& zone) {
    std::optional<Timestamp> next;
    for (const CalendarEvent& event : upcomingToday(events, after, zone)) {
        if (!event.conference || alreadyNudged.contains(occurrenceKey(event))) {
            continue;
        }
        const Timestamp due = event.start - nudgeLead;
        if (due > after && (!next || due < *next)) {
            next = due;
        }
    }
    return next;
}

}  // namespace nolt::CalendarSchedule
