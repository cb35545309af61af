#include "core/calendar/CalendarSchedule.h"

#include "core/text/CaseMapping.h"
#include "core/text/Normalization.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <tuple>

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

namespace {

// Today's upcoming events, in order and one per occurrence, as pointers into `events`: the
// reminder checks run every cycle over every event and copy only the few they return.
std::vector<const CalendarEvent*> upcomingTodayIn(std::span<const CalendarEvent> events, Timestamp now,
                                                  const TimeZone& zone) {
    const Timestamp dayEnd = zone.addingDays(zone.startOfDay(now), 1);
    std::vector<const CalendarEvent*> kept;
    for (const CalendarEvent& event : events) {
        if (isMeetingLike(event) && event.end > now && event.start < dayEnd) {
            kept.push_back(&event);
        }
    }
    std::ranges::stable_sort(kept, {}, &CalendarEvent::start);
    // Titles are normalised and lowered only among events that share a start: only they need
    // ordering by title, and only they can be the same occurrence. Within such a run two events
    // are one occurrence when their keys' end and title parts agree, which is compared without
    // writing the keys: an end after a start is no NaN, and for such a double the shortest text
    // that reads back is the same exactly when the bits are. The buffer serves every run, so a
    // run allocates nothing but long titles.
    struct Candidate {
        const CalendarEvent* event;
        std::size_t order;
        std::string sortTitle;
        std::string loweredTitle;
        std::uint64_t endBits;
        bool repeated;
    };
    const auto byTitle = [](const Candidate& a, const Candidate& b) {
        return std::tie(a.sortTitle, a.order) < std::tie(b.sortTitle, b.order);
    };
    const auto byOccurrence = [&byTitle](const Candidate& a, const Candidate& b) {
        if (a.endBits != b.endBits) return a.endBits < b.endBits;
        if (a.loweredTitle != b.loweredTitle) return a.loweredTitle < b.loweredTitle;
        return byTitle(a, b);
    };
    std::vector<const CalendarEvent*> upcoming;
    upcoming.reserve(kept.size());
    std::vector<Candidate> run;
    for (std::size_t first = 0; first < kept.size();) {
        std::size_t last = first + 1;
        while (last < kept.size() && kept[last]->start == kept[first]->start) {
            ++last;
        }
        if (last - first == 1) {
            upcoming.push_back(kept[first]);
            first = last;
            continue;
        }
        run.clear();
        for (std::size_t index = first; index < last; ++index) {
            const CalendarEvent& event = *kept[index];
            run.push_back({&event, index, Normalization::nfc(event.title), CaseMapping::lowercased(event.title),
                           std::bit_cast<std::uint64_t>(event.end.unixSeconds()), false});
        }
        // Each occurrence's events side by side, the first in title order leading; the others go.
        std::ranges::sort(run, byOccurrence);
        for (std::size_t index = 1; index < run.size(); ++index) {
            run[index].repeated =
                run[index].endBits == run[index - 1].endBits && run[index].loweredTitle == run[index - 1].loweredTitle;
        }
        // UTF-8 byte order is code point order.
        std::ranges::sort(run, byTitle);
        for (const Candidate& candidate : run) {
            if (!candidate.repeated) {
                upcoming.push_back(candidate.event);
            }
        }
        first = last;
    }
    return upcoming;
}

}  // namespace

std::vector<CalendarEvent> upcomingToday(std::span<const CalendarEvent> events, Timestamp now, const TimeZone& zone) {
    std::vector<CalendarEvent> upcoming;
    for (const CalendarEvent* event : upcomingTodayIn(events, now, zone)) {
        upcoming.push_back(*event);
    }
    return upcoming;
}

bool inNudgeWindow(const CalendarEvent& event, Timestamp now) {
    return event.start - nudgeLead <= now && now <= event.start + nudgeGrace;
}

std::vector<CalendarEvent> nudges(std::span<const CalendarEvent> events, Timestamp now, bool enabled, bool isRecording,
                                  const OccurrenceKeys& alreadyNudged, const TimeZone& zone) {
    std::vector<CalendarEvent> due;
    if (!enabled || isRecording) {
        return due;
    }
    for (const CalendarEvent* event : upcomingTodayIn(events, now, zone)) {
        if (event->conference && inNudgeWindow(*event, now) && !alreadyNudged.contains(occurrenceKey(*event))) {
            due.push_back(*event);
        }
    }
    return due;
}

std::optional<Timestamp> nextNudgeCheck(std::span<const CalendarEvent> events, Timestamp after,
                                        const OccurrenceKeys& alreadyNudged, const TimeZone& zone) {
    std::optional<Timestamp> next;
    for (const CalendarEvent* event : upcomingTodayIn(events, after, zone)) {
        if (!event->conference || alreadyNudged.contains(occurrenceKey(*event))) {
            continue;
        }
        const Timestamp due = event->start - nudgeLead;
        if (due > after && (!next || due < *next)) {
            next = due;
        }
    }
    return next;
}

}  // namespace nolt::CalendarSchedule
