// The titles and bodies of the nudge notifications, and the payloads they carry: a start
// notification's event is a reduced copy (no people, link, terms or invitation id), since only
// its identity and times are needed to find it again. Plain functions: any thread.
#pragma once

#include <optional>
#include <string>

#include "app/nudges/CallNudge.h"
#include "app/nudges/CallNudgePayload.h"
#include "app/nudges/MeetingNudgePayload.h"
#include "core/calendar/CalendarEvent.h"
#include "core/notes/MeetingBrief.h"

namespace nolt::NudgeTexts {

// A brief's headline is cut to this many characters (with an ellipsis) in a start body.
inline constexpr std::size_t headlineLimit = 160;

// "<headline>. Start notes on Zoom? Nolt records only after you choose Start notes."
std::string startBody(const CalendarEvent& event, const std::optional<std::string>& headline);
// "Start notes for “<meeting>”? Nolt records only after you choose Start notes."
std::string callBody(const CallNudge& nudge);
std::string startTitle(const CalendarEvent& event);
std::string followUpTitle(const CalendarEvent& event);
inline constexpr std::string_view followUpBody =
    "Start notes if you joined. You can also ask Nolt to remind you again or skip this meeting.";
inline constexpr std::string_view endTitle = "Meeting may be over";
inline constexpr std::string_view endBody =
    "The scheduled time has passed and the recording has been quiet. Stop and process, or keep recording.";

MeetingNudgePayload meetingPayload(const CalendarEvent& event);
CallNudgePayload callPayload(const CallNudge& nudge);

}  // namespace nolt::NudgeTexts
