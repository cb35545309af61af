// Turns the programs that use audio input into call start and end events, one call at a time
// per call app: an app seen in every poll for 5 s becomes a call (started when first seen), and
// a call ends at the first poll 15 s or more after the app was last seen. Applies no
// preferences and no calendar rules; the call nudge controller polls it and does.
//
// Threads: the caller's, one at a time; the callbacks run inside poll().
#pragma once

#include <functional>
#include <map>

#include "app/nudges/ActiveCall.h"
#include "app/nudges/CallActivitySource.h"
#include "core/base/Timestamp.h"

namespace nolt {

class CallActivityMonitor {
public:
    static constexpr double confirmSeconds = 5;
    static constexpr double endSeconds = 15;

    explicit CallActivityMonitor(const CallActivitySource& source) : source_(source) {}

    std::function<void(const ActiveCall&)> callStarted;
    std::function<void(const ActiveCall&, Timestamp endedAt)> callEnded;

    void poll(Timestamp now);
    const std::map<CallAppKind, ActiveCall>& activeCalls() const { return active_; }
    // Forgets every call and candidate without events (call detection was switched off).
    void reset();

private:
    struct Candidate {
        std::string identity;
        Timestamp firstSeen;
    };

    const CallActivitySource& source_;
    std::map<CallAppKind, ActiveCall> active_;
    std::map<CallAppKind, Candidate> candidates_;
    std::map<CallAppKind, Timestamp> lastSeen_;
};

}  // namespace nolt
