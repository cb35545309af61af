// Which of a day's calendar events are still coming or running, which deserve a start
// reminder now, and when the next one falls due; and the occurrence key by which every
// reminder ledger recognises one occurrence of a meeting, whichever calendar it came from.
//
// The occurrence key is "<start>|<end>|<title lower-cased>", the times as seconds since 1970
// in the shortest form that reads back the same, whole numbers with ".0"
// ("1717405200.0|1717407000.0|weekly sync"). Ledgers keep values derived from it across
// launches, so its form never changes.
//
// Pure functions; any thread (a TimeZone argument must not be in use elsewhere meanwhile).
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"
#include "core/text/TimeZone.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace nolt::CalendarSchedule {

// A start reminder may come this long before the start, and still this long after it.
inline constexpr double nudgeLead = 60;
inline constexpr double nudgeGrace = 180;

using OccurrenceKeys = std::set<std::string, std::less<>>;

// Not all-day, not cancelled, not declined, and ending after it starts.
bool isMeetingLike(const CalendarEvent& event);

std::string occurrenceKey(const CalendarEvent& event);

// The meeting-like events that end after `now` and start before the end of `now`'s day in
// `zone`, by start and then title, each occurrence once (the first in that order).
std::vector<CalendarEvent> upcomingToday(std::span<const CalendarEvent> events, Timestamp now,
                                         const TimeZone& zone = TimeZone::current());

// Whether `now` lies in the event's reminder window, start - nudgeLead ... start + nudgeGrace.
bool inNudgeWindow(const CalendarEvent& event, Timestamp now);

// The upcoming events with a join link, not yet reminded about, whose reminder window
// (start - nudgeLead ... start + nudgeGrace, inclusive) holds `now`; none while disabled or
// recording. Records nothing: the caller adds the keys it reminded about to its ledger.
std::vector<CalendarEvent> nudges(std::span<const CalendarEvent> events, Timestamp now, bool enabled, bool isRecording,
                                  const OccurrenceKeys& alreadyNudged, const TimeZone& zone = TimeZone::current());

// The earliest start - nudgeLead strictly after `after` among the upcoming events with a
// join link not yet reminded about; none when there is none.
std::optional<Timestamp> nextNudgeCheck(std::span<const CalendarEvent> events, Timestamp after,
                                        const OccurrenceKeys& alreadyNudged,
                                        const TimeZone& zone = TimeZone::current());

}  // namespace nolt::CalendarSchedule
