// What the app model uses of the meeting nudge notifier, the one notifier of the process that
// posts the start, follow-up, end and call notifications and hands the person's answers on
// (NudgeAnswers). The calendar's nudges answer them and ask it to post or remove notifications.
//
// Threads: main thread only; the answers are handed on there.
#pragma once

#include <optional>
#include <string>

#include "app/base/Link.h"
#include "app/nudges/CallNudge.h"
#include "app/nudges/CallNudgePayload.h"
#include "app/nudges/MeetingEndPayload.h"
#include "app/nudges/MeetingNudgePayload.h"
#include "app/nudges/NudgeAnswers.h"
#include "core/calendar/CalendarEvent.h"
#include "core/model/MeetingEndCandidate.h"
#include "core/notes/MeetingBrief.h"

namespace nolt {

class NudgeNotifier {
public:
    virtual ~NudgeNotifier() = default;

    // Where the person's answers go; the calendar's nudges set it.
    Link<NudgeAnswers> answers{NudgeAnswers::standIn()};

    // Registers the notification kinds and starts following whether notifications are allowed.
    virtual void install() = 0;
    // False where notifications cannot be posted at all; posting and removing are then skipped.
    virtual bool isAvailable() const = 0;
    // The person turned this app's notifications off.
    virtual bool isDenied() const = 0;
    // A start notification of `event`, or its follow-up; `brief` adds its headline.
    virtual void post(const CalendarEvent& event, bool followUp, const std::optional<MeetingBrief>& brief) = 0;
    virtual void postCall(const CallNudge& nudge) = 0;
    virtual void postEnd(const MeetingEndCandidate& candidate) = 0;
    // Removes the start and follow-up notifications of the payload's event.
    virtual void clearStart(const MeetingNudgePayload& nudge) = 0;
    // Removes the delivered and the pending notification with this identifier.
    virtual void remove(const std::string& identifier) = 0;
};

}  // namespace nolt
