/*
 * Supplies the do-nothing receiver of reminders.
 */
#include "app/calendar/CalendarNudgeDelivery.h"

namespace nolt {

CalendarNudgeDelivery& CalendarNudgeDelivery::standIn() {
    struct Nowhere final : CalendarNudgeDelivery {
        bool isRecording() const override { return false; }
        void deliverNudge(const CalendarEvent&) override {}
        void deliverFollowUp(const CalendarEvent&) override {}
        std::optional<MeetingEndCandidate> endCandidate() const override { return std::nullopt; }
        void deliverEndNudge(const MeetingEndCandidate&) override {}
    };
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid; sharing it is harmless because it holds no state.
    static Nowhere nowhere;
    return nowhere;
}

}  // namespace nolt
