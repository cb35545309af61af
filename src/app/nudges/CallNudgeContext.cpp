/*
 * Supplies one shared object without state, so a holder of the context can call it without a null
 * check.
 */
#include "app/nudges/CallNudgeContext.h"

namespace nolt {

CallNudgeContext& CallNudgeContext::standIn() {
    struct Alone final : CallNudgeContext {
        CallDetectionPreferences preferences() const override { return {}; }
        bool isRecording() const override { return false; }
        bool isQuiet() const override { return false; }
        std::vector<CalendarEvent> calendarEvents() const override { return {}; }
        bool calendarCoversStart(const CalendarEvent&, Timestamp) const override { return false; }
        void deliver(const CallNudge&) override {}
        void clear(const UUID&) override {}
    };
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid.
    static Alone alone;
    return alone;
}

}  // namespace nolt
