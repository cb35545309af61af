/*
 * Turns the calls found by the monitor into at most one pending offer each. A timer drives the
 * poll, which updates the monitor and then takes the running calls through consider(), oldest
 * first. Three collections keyed by call id carry the state between polls: nudged_ for calls
 * already offered, settled_ for those not to be offered again, and snoozedUntil_ for those to be
 * offered once more later. The person's answers change these collections, and the next poll acts
 * on them. When a call ends, its id leaves all three.
 */
#include "app/nudges/CallNudgeController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/calendar/CalendarSchedule.h"

namespace nolt {

// The monitor is built from *source_, so source_ must stay declared before monitor_ in the class.
// Both callbacks capture this, which would point at the wrong object if the controller could be
// copied.
CallNudgeController::CallNudgeController(MainLoop& loop, std::unique_ptr<CallActivitySource> source, DiagnosticLog& log)
    : loop_(loop), log_(log), source_(std::move(source)), monitor_(*source_) {
    monitor_.callStarted = [this](const ActiveCall& call) {
        log_.log(DiagnosticCategory::calendar, "call.detected",
                 {{DiagnosticField::kind, DiagnosticValue::name(call.appKind)}});
    };
    monitor_.callEnded = [this](const ActiveCall& call, Timestamp at) { ended(call, at); };
}

CallNudgeController::~CallNudgeController() {
    // The pending timer's callback captures this, so it must not fire after destruction.
    if (timer_) loop_.cancel(timer_);
}

void CallNudgeController::start() {
    // A non-zero timer_ means polling already runs; a second call would otherwise start a second
    // chain of timers.
    if (timer_) return;
    poll();
    schedule();
}

// Each timer fires once and arms the next after its poll, so polls never overlap and the interval
// counts from the end of the last one.
void CallNudgeController::schedule() {
    // Coarse: a nudge a moment late is fine, and the loop may group this wake-up with others.
    timer_ = loop_.after(pollSeconds, MainLoop::Precision::coarse, [this] {
        poll();
        schedule();
    });
}

CallDetectionPreferences CallNudgeController::preferences() const { return context->preferences(); }

void CallNudgeController::clear(const UUID& callID) const { context->clear(callID); }

void CallNudgeController::poll() {
    if (!preferences().enabled) {
        if (monitor_.activeCalls().empty() && nudged_.empty()) return;
        // Notifications are taken back while nudged_ still holds their ids. Forgetting everything
        // here means that a call still running when detection is switched on again is judged
        // afresh.
        for (const UUID& id : nudged_) clear(id);
        monitor_.reset();
        nudged_.clear();
        settled_.clear();
        snoozedUntil_.clear();
        return;
    }
    const Timestamp now = loop_.clock().now();
    monitor_.poll(now);
    std::vector<ActiveCall> calls;
    // The monitor's calls are copied out because they are keyed by kind, and the offers should go
    // out in order of start.
    for (const auto& [kind, call] : monitor_.activeCalls()) calls.push_back(call);
    std::ranges::stable_sort(calls, {}, &ActiveCall::startedAt);
    for (const ActiveCall& call : calls) consider(call, now);
}

void CallNudgeController::consider(const ActiveCall& call, Timestamp now) {
    if (settled_.contains(call.id)) return;
    if (const auto snoozed = snoozedUntil_.find(call.id); snoozed != snoozedUntil_.end()) {
        if (now < snoozed->second) return;
        // An expired snooze skips the nudged_ test below, which would otherwise stop the second
        // offer, as the id is still in nudged_ from the first. With the snooze entry gone, later
        // polls stop at that test.
        snoozedUntil_.erase(snoozed);
    } else if (nudged_.contains(call.id)) {
        return;
    }
    const CallApp& app = CallApp::app(call.appKind);
    const std::vector<CalendarEvent> events = context->calendarEvents();
    std::optional<CalendarEvent> event = matchingEvent(app, events, now);
    // A browser may be in any call; only a scheduled video meeting makes it one to offer.
    if (app.needsCalendarEvent && !event) return;
    if (const std::optional<ConstantText> reason = ignoreReason(call, event, now)) {
        // The first reason found is final for this call: one that is ignored during a recording is
        // not offered when the recording stops. It also keeps the log to one entry per call.
        settled_.insert(call.id);
        log_.log(DiagnosticCategory::calendar, "call.ignored",
                 {{DiagnosticField::kind, DiagnosticValue::name(call.appKind)},
                  {DiagnosticField::reason, DiagnosticValue::token(*reason)}});
        return;
    }
    nudged_.insert(call.id);
    log_.log(DiagnosticCategory::calendar, "call.nudge.shown",
             {{DiagnosticField::kind, DiagnosticValue::name(call.appKind)},
              {DiagnosticField::count, DiagnosticValue::integer(event ? 1 : 0)}});
    context->deliver(CallNudge{.call = call, .event = std::move(event)});
}

std::optional<ConstantText> CallNudgeController::ignoreReason(const ActiveCall& call,
                                                              const std::optional<CalendarEvent>& event,
                                                              Timestamp now) const {
    if (!isOn(preferences(), call.appKind)) return ConstantText("appOff");
    if (context->isRecording()) return ConstantText("recording");
    if (context->isQuiet()) return ConstantText("notificationsOff");
    if (event && context->calendarCoversStart(*event, now)) {
        return ConstantText("calendarReminder");
    }
    return std::nullopt;
}

std::optional<CalendarEvent> CallNudgeController::matchingEvent(const CallApp& app,
                                                                std::span<const CalendarEvent> events, Timestamp now) {
    const CalendarEvent* best = nullptr;
    auto belongs = [&app](const CalendarEvent& event) { return app.conferenceKinds.contains(event.conference->kind); };
    auto distance = [now](const CalendarEvent& event) { return std::abs(event.start - now); };
    for (const CalendarEvent& event : events) {
        // Events without a conference are dropped here, which lets belongs() dereference it below.
        // At 10:00 a meeting that began at 9:49 is skipped too, being 660 seconds away, even if it
        // still runs.
        if (!CalendarSchedule::isMeetingLike(event) || !event.conference || !(event.end > now) ||
            distance(event) > eventWindowSeconds) {
            continue;
        }
        if (!best) {
            best = &event;
        } else if (belongs(event) != belongs(*best)) {
            if (belongs(event)) best = &event;
        } else if (distance(event) < distance(*best)) {
            best = &event;
        }
    }
    return best ? std::optional<CalendarEvent>(*best) : std::nullopt;
}

void CallNudgeController::ended(const ActiveCall& call, Timestamp at) {
    log_.log(DiagnosticCategory::calendar, "call.ended",
             {{DiagnosticField::kind, DiagnosticValue::name(call.appKind)},
              {DiagnosticField::durationSeconds, DiagnosticValue::seconds(at - call.startedAt)}});
    // Must come before the erase, which removes the record that a notification was given out.
    if (nudged_.contains(call.id)) clear(call.id);
    nudged_.erase(call.id);
    settled_.erase(call.id);
    snoozedUntil_.erase(call.id);
}

std::optional<ActiveCall> CallNudgeController::activeCall(const UUID& callID) const {
    for (const auto& [kind, call] : monitor_.activeCalls()) {
        if (call.id == callID) return call;
    }
    return std::nullopt;
}

void CallNudgeController::notesStarted(const UUID& callID) {
    settled_.insert(callID);
    snoozedUntil_.erase(callID);
    clear(callID);
}

void CallNudgeController::notThisCall(const UUID& callID) {
    settled_.insert(callID);
    snoozedUntil_.erase(callID);
    log_.log(DiagnosticCategory::calendar, "call.nudge.skipped");
}

void CallNudgeController::snooze(const UUID& callID) {
    // A call that has already ended gets no entry, as ended() has run for it and would not remove
    // one.
    if (!activeCall(callID)) return;
    settled_.erase(callID);
    // The id stays in nudged_. Snoozed at 10:00:00, the call is offered again by the first poll at
    // or after 10:05:00.
    snoozedUntil_.insert_or_assign(callID, loop_.clock().now() + snoozeSeconds);
    log_.log(DiagnosticCategory::calendar, "call.nudge.snoozed");
}

std::string CallNudgeController::displayName(CallAppKind kind, std::string_view bundleID) const {
    return CallApp::displayName(kind, bundleID);
}

}  // namespace nolt
