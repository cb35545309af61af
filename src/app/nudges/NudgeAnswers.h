// What the person answered on a nudge notification, which the meeting nudge notifier hands on:
// a start reminder's "Start notes" (or a click), "See brief", "Remind in 5 minutes" and "Skip
// this meeting"; an end reminder's "Stop and process"; a call's "Start notes" (or a click),
// "Not this call" and "Snooze 5 min". The notifier asks it; the calendar's nudges answer it
// (MeetingNudges).
//
// Threads: main thread.
#pragma once

#include "app/nudges/CallNudgePayload.h"
#include "app/nudges/MeetingEndPayload.h"
#include "app/nudges/MeetingNudgePayload.h"

namespace nolt {

class NudgeAnswers {
public:
    virtual ~NudgeAnswers() = default;

    virtual void startNotes(const MeetingNudgePayload& nudge) = 0;
    virtual void seeBrief(const MeetingNudgePayload& nudge) = 0;
    virtual void remindLater(const MeetingNudgePayload& nudge) = 0;
    virtual void skipMeeting(const MeetingNudgePayload& nudge) = 0;
    virtual void stopRecording(const MeetingEndPayload& payload) = 0;
    virtual void startNotesForCall(const CallNudgePayload& nudge) = 0;
    virtual void notThisCall(const CallNudgePayload& nudge) = 0;
    virtual void snoozeCall(const CallNudgePayload& nudge) = 0;

    // What the notifier holds until the calendar's nudges answer: every answer is dropped.
    static NudgeAnswers& standIn();
};

}  // namespace nolt
