/*
 * Supplies an answers object whose methods do nothing, so a link that points at it can be called
 * without a null check.
 */
#include "app/nudges/NudgeAnswers.h"

namespace nolt {

NudgeAnswers& NudgeAnswers::standIn() {
    struct Unanswered final : NudgeAnswers {
        void startNotes(const MeetingNudgePayload&) override {}
        void seeBrief(const MeetingNudgePayload&) override {}
        void remindLater(const MeetingNudgePayload&) override {}
        void skipMeeting(const MeetingNudgePayload&) override {}
        void stopRecording(const MeetingEndPayload&) override {}
        void startNotesForCall(const CallNudgePayload&) override {}
        void notThisCall(const CallNudgePayload&) override {}
        void snoozeCall(const CallNudgePayload&) override {}
    };
    // One stateless instance, made on the first call, is shared by every caller.
    static Unanswered unanswered;
    return unanswered;
}

}  // namespace nolt
