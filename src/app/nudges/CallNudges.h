// What the app model uses of the call nudge controller: the calls call detection sees, the
// hooks its poll reads and reports through, and the answers to a call notification.
//
// Threads: main thread only; the hooks are called there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/nudges/ActiveCall.h"
#include "app/nudges/CallAppKind.h"
#include "app/nudges/CallNudge.h"
#include "app/store/CallDetectionPreferences.h"
#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

class CallNudges {
public:
    struct Hooks {
        std::function<CallDetectionPreferences()> preferences;
        std::function<bool()> isRecording;
        std::function<bool()> isQuiet;
        std::function<std::vector<CalendarEvent>()> calendarEvents;
        std::function<bool(const CalendarEvent&, Timestamp)> calendarCoversStart;
        std::function<void(const CallNudge&)> deliver;
        // The nudged call ended, notes started for it, or call detection was switched off.
        std::function<void(const UUID& callID)> clear;
    };

    virtual ~CallNudges() = default;

    Hooks hooks;

    // Starts the poll.
    virtual void start() = 0;
    // The call with this id among those running now.
    virtual std::optional<ActiveCall> activeCall(const UUID& callID) const = 0;
    // The call is settled (no further nudge) and its notification cleared.
    virtual void notesStarted(const UUID& callID) = 0;
    virtual void notThisCall(const UUID& callID) = 0;
    virtual void snooze(const UUID& callID) = 0;
    // The call app's name as the person knows it; for a browser, the browser matching
    // `bundleID`, else "Your browser".
    virtual std::string displayName(CallAppKind kind, std::string_view bundleID) const = 0;
};

}  // namespace nolt
