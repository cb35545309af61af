// What the app model uses of the call nudge controller: the calls call detection sees, what its
// poll reads and reports through (CallNudgeContext), and the answers to a call notification.
//
// Threads: main thread only; the context is asked there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Link.h"
#include "app/nudges/ActiveCall.h"
#include "app/nudges/CallAppKind.h"
#include "app/nudges/CallNudge.h"
#include "app/nudges/CallNudgeContext.h"
#include "app/store/CallDetectionPreferences.h"
#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

class CallNudges {
public:
    virtual ~CallNudges() = default;

    // What the poll reads and reports through; the calendar's nudges set it.
    Link<CallNudgeContext> context{CallNudgeContext::standIn()};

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
