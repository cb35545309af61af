// The call nudge controller: every 5 seconds it polls call detection and decides whether each
// running call deserves a notification offering to start notes. It applies the call detection
// switches, looks for the scheduled meeting with a join link that belongs to the call, stays
// quiet while recording, while no notification service answers or when a calendar reminder
// already announces that meeting, and remembers per call whether it was nudged, settled or
// snoozed. Its decisions are visible only in the diagnostic log (category calendar).
//
// Threads: the loop's; the poll runs on its timer, its context is asked there. The loop must
// outlive the controller.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <span>

#include "app/nudges/CallActivityMonitor.h"
#include "app/nudges/CallApp.h"
#include "app/nudges/CallNudges.h"
#include "core/async/MainLoop.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

class CallNudgeController final : public CallNudges {
public:
    static constexpr double pollSeconds = 5;
    // A meeting starting this far from now, either way, may belong to the call.
    static constexpr double eventWindowSeconds = 600;
    // How long a snoozed call stays quiet; the snooze's choice states the minutes.
    static constexpr int snoozeMinutes = 5;
    static constexpr double snoozeSeconds = snoozeMinutes * 60;

    CallNudgeController(MainLoop& loop, std::unique_ptr<CallActivitySource> source, DiagnosticLog& log);
    ~CallNudgeController() override;
    CallNudgeController(const CallNudgeController&) = delete;
    CallNudgeController& operator=(const CallNudgeController&) = delete;

    void start() override;
    std::optional<ActiveCall> activeCall(const UUID& callID) const override;
    void notesStarted(const UUID& callID) override;
    void notThisCall(const UUID& callID) override;
    void snooze(const UUID& callID) override;
    std::string displayName(CallAppKind kind, std::string_view bundleID) const override;

    // One step; the timer runs it every pollSeconds.
    void poll();
    // The meeting-like event with a join link, not ended, starting within the window of `now`:
    // one whose link belongs to `app` first, then the nearest start; ties keep the earlier.
    static std::optional<CalendarEvent> matchingEvent(const CallApp& app, std::span<const CalendarEvent> events,
                                                      Timestamp now);

private:
    void schedule();
    void consider(const ActiveCall& call, Timestamp now);
    std::optional<ConstantText> ignoreReason(const ActiveCall& call, const std::optional<CalendarEvent>& event,
                                             Timestamp now) const;
    void ended(const ActiveCall& call, Timestamp at);
    void clear(const UUID& callID) const;
    CallDetectionPreferences preferences() const;

    MainLoop& loop_;
    DiagnosticLog& log_;
    std::unique_ptr<CallActivitySource> source_;
    CallActivityMonitor monitor_;
    std::set<UUID> nudged_;
    std::set<UUID> settled_;
    std::map<UUID, Timestamp> snoozedUntil_;
    MainLoop::TimerID timer_ = 0;
};

}  // namespace nolt
