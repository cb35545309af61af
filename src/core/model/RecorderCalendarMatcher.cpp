/*
 * Chooses the calendar event for a recorder capture in two ways, after dropping events that can
 * never count. A UID carried by some candidate decides alone through `bySameUID`; otherwise
 * `byShare` compares how much of the capture each event covers. Doubtful cases give no event
 * rather than a guess. The helpers pass pointers into the caller's `events`, and the chosen event
 * is copied out on return.
 */
#include "core/model/RecorderCalendarMatcher.h"

#include "core/text/Whitespace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nolt::RecorderCalendarMatcher {

namespace {

bool isCandidate(const CalendarEvent& event) {
    return event.status != CalendarEvent::Status::cancelled && event.selfResponse != CalendarResponse::declined &&
           !event.isAllDay;
}

// Strictly: an event that only touches the capture does not overlap it.
bool overlaps(const CalendarEvent& event, Timestamp start, Timestamp end) {
    return event.start < end && event.end > start;
}

// The overlapping candidates, each event seen once; events without a (non-blank) UID are never
// merged.
std::vector<const CalendarEvent*> overlapping(const std::vector<const CalendarEvent*>& candidates, Timestamp start,
                                              Timestamp end) {
    // Without this merging, one event seen through two calendars would reach `byShare` as two
    // equal shares and be refused as a tie. The first copy in the given order is kept.
    std::vector<const CalendarEvent*> kept;
    std::vector<OverlapIdentity> seen;
    for (const CalendarEvent* event : candidates) {
        if (!overlaps(*event, start, end)) {
            continue;
        }
        if (event->icalUID && !Whitespace::trimmed(*event->icalUID).empty()) {
            OverlapIdentity identity{*event->icalUID, event->title, event->start, event->end};
            if (std::find(seen.begin(), seen.end(), identity) != seen.end()) {
                continue;
            }
            seen.push_back(std::move(identity));
        }
        kept.push_back(event);
    }
    return kept;
}

// Expects a non-empty list, which `match` ensures before calling.
std::optional<CalendarEvent> bySameUID(const std::vector<const CalendarEvent*>& sameUID, Timestamp start,
                                       Timestamp end) {
    // A lone event outside a series is taken without an overlap check, so a capture made well
    // before or after its planned time still finds it.
    if (sameUID.size() == 1 && !sameUID.front()->seriesID) {
        return *sameUID.front();
    }
    const CalendarEvent* nearest = nullptr;
    for (const CalendarEvent* event : sameUID) {
        // The strict comparison keeps the earlier listed event when two starts are equally near.
        if (overlaps(*event, start, end) &&
            (!nearest || std::fabs(event->start - start) < std::fabs(nearest->start - start))) {
            nearest = event;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    return *nearest;
}

std::optional<CalendarEvent> byShare(const std::vector<const CalendarEvent*>& candidates, Timestamp start,
                                     Timestamp end) {
    const double duration = end - start;
    // Written as a negation so that a NaN duration is refused along with zero and negative ones,
    // before the division below.
    if (!(duration > 0)) {
        return std::nullopt;
    }
    struct Shared {
        const CalendarEvent* event;
        double share;
    };
    std::vector<Shared> qualifying;
    for (const CalendarEvent* event : overlapping(candidates, start, end)) {
        // For a capture from 10:00 to 11:00 and an event from 10:15 to 11:30, 45 minutes are
        // common and the share is 0.75.
        const double common = std::min(event->end, end) - std::max(event->start, start);
        const double share = common / duration;
        if (share >= 0.5) {
            qualifying.push_back({event, share});
        }
    }
    std::stable_sort(qualifying.begin(), qualifying.end(),
                     [](const Shared& a, const Shared& b) { return a.share > b.share; });
    if (qualifying.empty()) {
        return std::nullopt;
    }
    // Sorted by falling share, the first two settle it: 0.9 against 0.6 picks the first, while two
    // events that both cover the whole capture differ by 0 and give none.
    if (qualifying.size() > 1 && !(qualifying[0].share - qualifying[1].share > 0.001)) {
        return std::nullopt;
    }
    return *qualifying.front().event;
}

}  // namespace

std::optional<CalendarEvent> match(const std::optional<std::string>& icalUID, Timestamp start, Timestamp end,
                                   std::span<const CalendarEvent> events) {
    std::vector<const CalendarEvent*> candidates;
    for (const CalendarEvent& event : events) {
        if (isCandidate(event)) {
            candidates.push_back(&event);
        }
    }
    if (icalUID) {
        std::vector<const CalendarEvent*> sameUID;
        for (const CalendarEvent* event : candidates) {
            if (event->icalUID == icalUID) {
                sameUID.push_back(event);
            }
        }
        // Once a candidate carries the UID the answer is final, even when it is none; falling
        // through to `byShare` could attach an unrelated event.
        if (!sameUID.empty()) {
            return bySameUID(sameUID, start, end);
        }
    }
    return byShare(candidates, start, end);
}

}  // namespace nolt::RecorderCalendarMatcher
