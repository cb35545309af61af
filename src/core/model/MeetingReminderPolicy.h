// When a recording that outlived its calendar meeting should be offered to stop: the meeting
// is over with grace, the recording is not short, and the room has been quiet. Times are
// absolute instants; no time zone or calendar arithmetic is involved. Pure: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/model/MeetingEndCandidate.h"

namespace nolt::MeetingReminderPolicy {

// Seconds after the scheduled end before the offer may come.
inline constexpr double endGrace = 300;
// Seconds the capture must have heard nothing.
inline constexpr double quietPeriod = 120;
// Delay of the follow-up to a meeting-start reminder (used by the calendar reminders).
inline constexpr double startFollowUpDelay = 300;

// True at `at` when it is at least 300 s past the scheduled end, the recording is at least
// 300 s old, and at least 120 s passed since the last audible moment (or since the capture
// started when nothing was heard). All bounds are inclusive.
bool shouldOfferStop(const MeetingEndCandidate& candidate, Timestamp at);

}  // namespace nolt::MeetingReminderPolicy
