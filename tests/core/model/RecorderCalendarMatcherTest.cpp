/*
 * Checks how a recording is matched to the calendar event it belongs to. Events that cannot apply
 * are dropped first; then a given UID decides if some candidate carries it, and otherwise the
 * event covering the largest share of the recording wins, provided the lead is clear. The tests
 * place events by offsets from one fixed hour of recording and compare the identifier of the
 * match, where no match is a proper answer.
 */
#include "core/model/RecorderCalendarMatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace nolt {
namespace {

constexpr double kHour = 3600;
const Timestamp kCaptureStart(800'000'000);
const Timestamp kCaptureEnd = kCaptureStart + kHour;

// Offsets are seconds from the start of the recording, so 0 to kHour covers it exactly. Without
// further changes the event has no series and counts as a single one.
CalendarEvent event(std::string id, double startOffset, double endOffset, std::optional<std::string> uid = {}) {
    CalendarEvent e;
    e.id = std::move(id);
    e.provider = CalendarProviderKind::google;
    e.title = "Sync";
    e.start = kCaptureStart + startOffset;
    e.end = kCaptureStart + endOffset;
    e.icalUID = std::move(uid);
    return e;
}

// Reduces the match to its identifier, so that expectations can name an event or std::nullopt
// directly.
std::optional<std::string> matched(const std::optional<std::string>& uid, const std::vector<CalendarEvent>& events,
                                   Timestamp start = kCaptureStart, Timestamp end = kCaptureEnd) {
    const std::optional<CalendarEvent> found = RecorderCalendarMatcher::match(uid, start, end, events);
    return found ? std::optional<std::string>(found->id) : std::nullopt;
}

TEST(RecorderCalendarMatcherTest, CancelledDeclinedAndAllDayEventsNeverMatch) {
    // Each event has the right UID and covers the whole recording, so its one changed field is
    // what rules it out. Both the UID search and the comparison of shares must apply the filter.
    CalendarEvent cancelled = event("cancelled", 0, kHour, "U");
    cancelled.status = CalendarEvent::Status::cancelled;
    CalendarEvent declined = event("declined", 0, kHour, "U");
    declined.selfResponse = CalendarResponse::declined;
    CalendarEvent allDay = event("allDay", 0, kHour, "U");
    allDay.isAllDay = true;
    EXPECT_EQ(matched("U", {cancelled, declined, allDay}), std::nullopt);
    EXPECT_EQ(matched(std::nullopt, {cancelled, declined, allDay}), std::nullopt);
}

TEST(RecorderCalendarMatcherTest, TheOnlySingleEventWithTheUIDWinsWhateverItsTimes) {
    // "far" begins nine hours after the recording ends, while "other" covers all of it. A single
    // event's UID outweighs the times, for instance when a meeting was held early.
    EXPECT_EQ(matched("U", {event("other", 0, kHour), event("far", 10 * kHour, 11 * kHour, "U")}), "far");
}

TEST(RecorderCalendarMatcherTest, OccurrencesOfASeriesMustOverlap) {
    // Occurrences of a series share one UID, so the UID alone cannot pick one and the times have
    // to.
    auto occurrence = [](std::string id, double start) {
        CalendarEvent e = event(std::move(id), start, start + kHour, "U");
        e.seriesID.emplace(1, 'S');
        return e;
    };
    EXPECT_EQ(matched("U", {occurrence("yesterday", -24 * kHour), occurrence("today", 0.25 * kHour),
                            occurrence("tomorrow", 24 * kHour)}),
              "today");
    // Both overlap the recording: "early" for 0.5 hours, "near" for 0.9. "near" also starts closer
    // to the recording.
    EXPECT_EQ(matched("U", {occurrence("early", -0.5 * kHour), occurrence("near", 0.1 * kHour)}), "near");
    // No occurrence overlaps: no answer, even though another event covers the whole capture.
    EXPECT_EQ(matched("U", {occurrence("yesterday", -24 * kHour), event("covering", -kHour, 2 * kHour)}), std::nullopt);
}

TEST(RecorderCalendarMatcherTest, WithoutAUIDTheClearLargestShareOfAtLeastHalfWins) {
    struct Case {
        const char* name;
        std::vector<CalendarEvent> events;
        std::optional<std::string> expected;
    };
    // A share is the overlap divided by the recording's length: from 0.5 to 2 hours it is exactly
    // 0.5, and one second later 3,599 - 1,800 = 1,799 of 3,600 seconds, which is too little. A
    // lead of 0.0005 counts as a tie and one of 0.002 as clear. Equal events count as one only if
    // they share a UID that is not blank, and the first is returned.
    const std::vector<Case> cases = {
        {"exactly half", {event("half", 0.5 * kHour, 2 * kHour)}, "half"},
        {"just under half", {event("under", 0.5 * kHour + 1, 2 * kHour)}, std::nullopt},
        {"two covering events", {event("a", 0, kHour), event("b", -10, kHour + 10)}, std::nullopt},
        {"one event seen twice", {event("a", 0, kHour, "U"), event("b", 0, kHour, "U")}, "a"},
        {"twice without a UID", {event("a", 0, kHour), event("b", 0, kHour)}, std::nullopt},
        {"twice with a blank UID", {event("a", 0, kHour, " "), event("b", 0, kHour, " ")}, std::nullopt},
        {"0.9 against 0.8995", {event("a", 0, 0.9 * kHour), event("b", 0, 0.8995 * kHour)}, std::nullopt},
        {"0.9 against 0.898", {event("b", 0, 0.898 * kHour), event("a", 0, 0.9 * kHour)}, "a"},
        {"touching only", {event("before", -kHour, 0)}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matched(std::nullopt, c.events), c.expected) << c.name;
    }
    // A UID that no candidate carries falls back to the shares.
    EXPECT_EQ(matched("X", {event("a", 0, kHour)}), "a");
}

TEST(RecorderCalendarMatcherTest, ACaptureWithoutDurationMatchesNothingByShare) {
    // The event surrounds this moment, but a recording of zero length has no share to compute and
    // the division would have no meaning. The next line does the same with the end before the
    // start.
    EXPECT_EQ(matched("X", {event("a", -kHour, kHour)}, kCaptureStart, kCaptureStart), std::nullopt);
    EXPECT_EQ(matched(std::nullopt, {event("a", -kHour, kHour)}, kCaptureEnd, kCaptureStart), std::nullopt);
}

}  // namespace
}  // namespace nolt
