/*
 * Stands between the calendar, call detection, the notifications and the app model.
 * startCalendar() registers this object with each of them; nudges then flow out through the
 * deliver methods, and the person's answers come back through methods such as startNotes() and
 * skipMeeting(). Starting notes for an event ends in one path: check that recording is possible,
 * find or make the draft, tell the calendar, then ask the model to start. The notifier, calendar
 * and call detection may each be absent, so each use tests for null.
 */
#include "app/calendar/MeetingNudges.h"

#include "core/text/OutsideText.h"

#include "app/calendar/CalendarDiagnostics.h"
#include "app/pipeline/RecordingChoice.h"
#include "core/model/MeetingCalendarLink.h"

namespace nolt {

namespace {

// Takes a call's notification off the screen, delivered or still pending.
void removeCallNotification(NudgeNotifier* notifier, const UUID& callID) {
    if (notifier && notifier->isAvailable()) notifier->remove("call-start-" + callID.text());
}

MeetingNudgePayload payloadOf(const CalendarEvent& event) { return {.key = event.key(), .event = event}; }

}  // namespace

MeetingNudges::MeetingNudges(Services services) : services_(std::move(services)), tasks_(services_.loop) {
    // Once a recording begins to stop, the question whether to stop it is out of date, so its
    // notification goes.
    subscriptions_ += services_.model.stoppingID.observe([this](const std::optional<UUID>& stopping) {
        if (stopping) clearEndNudge(*stopping);
    });
}

// Undoes the registrations made by startCalendar() and startCallDetection(), so that none of the
// three keeps pointing at this object after it is gone.
MeetingNudges::~MeetingNudges() {
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->answers.reset();
    if (NudgeCalendar* center = calendar.existing()) center->delivery.reset();
    if (CallNudges* calls = callNudges.existing()) calls->context.reset();
}

bool MeetingNudges::busyForNewRecording() const { return services_.model.activity().busyForNewRecording(); }

void MeetingNudges::clearEndNudge(const UUID& meetingID) {
    NudgeNotifier* notifier = nudgeNotifier.existing();
    if (notifier && notifier->isAvailable()) notifier->remove("meeting-end-" + meetingID.text());
}

bool MeetingNudges::recordingForNudges() const { return services_.model.activity().recordingRuns(); }

void MeetingNudges::startCalendar() {
    NudgeNotifier* notifier = nudgeNotifier.get();
    if (notifier) {
        notifier->install();
        // Answers are connected before the calendar starts, so a reply to an early nudge has a
        // receiver.
        notifier->answers.set(*this);
    }
    if (NudgeCalendar* center = calendar.get()) {
        // Set before start(), so that a nudge raised while starting already has somewhere to go.
        // Call detection below keeps the same order with its context.
        center->delivery.set(*this);
        center->start();
    }
    startCallDetection();
}

void MeetingNudges::startCallDetection() {
    CallNudges* calls = callNudges.get();
    if (!calls) return;
    calls->context.set(*this);
    calls->start();
}

void MeetingNudges::startNotes(const MeetingNudgePayload& nudge) { startNotesFromNudge(nudge); }

void MeetingNudges::seeBrief(const MeetingNudgePayload& nudge) { services_.briefs.showBrief(nudge.key, nudge.event); }

void MeetingNudges::remindLater(const MeetingNudgePayload& nudge) {
    // The calendar is told first, then the notification is cleared; without a calendar the
    // notification still goes.
    if (NudgeCalendar* center = calendar.get()) center->snoozeStartNudge(nudge.key, nudge.event);
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->clearStart(nudge);
}

void MeetingNudges::skipMeeting(const MeetingNudgePayload& nudge) {
    if (NudgeCalendar* center = calendar.get()) center->skipStartNudge(nudge.key, nudge.event);
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->clearStart(nudge);
}

void MeetingNudges::stopRecording(const MeetingEndPayload& payload) { stopFromEndNudge(payload); }

void MeetingNudges::startNotesForCall(const CallNudgePayload& nudge) {
    if (callNudges.existing()) startNotesFromCallNudge(nudge);
}

void MeetingNudges::notThisCall(const CallNudgePayload& nudge) {
    CallNudges* controller = callNudges.existing();
    if (!controller) return;
    controller->notThisCall(nudge.callID);
    // A call matched to a meeting stands for it: its start reminder is skipped too.
    NudgeCalendar* center = calendar.get();
    // Needs an event in the payload: a call that matched no meeting has no start reminder to skip.
    if (center && nudge.event) center->skipStartNudge(nudge.event->key(), nudge.event);
    removeCallNotification(nudgeNotifier.existing(), nudge.callID);
}

void MeetingNudges::snoozeCall(const CallNudgePayload& nudge) {
    CallNudges* controller = callNudges.existing();
    if (!controller) return;
    controller->snooze(nudge.callID);
    removeCallNotification(nudgeNotifier.existing(), nudge.callID);
}

void MeetingNudges::deliverNudge(const CalendarEvent& event) {
    // A start nudge carries the brief, built at the moment of delivery; a follow-up is posted
    // without one.
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->post(event, false, services_.briefs.brief(event));
}

void MeetingNudges::deliverFollowUp(const CalendarEvent& event) {
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->post(event, true, std::nullopt);
}

void MeetingNudges::deliverEndNudge(const MeetingEndCandidate& candidate) {
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->postEnd(candidate);
}

CallDetectionPreferences MeetingNudges::preferences() const {
    return services_.store.settings().get().device.callDetection;
}

bool MeetingNudges::denied() const {
    const NudgeNotifier* notifier = nudgeNotifier.existing();
    // With no notifier the answer is false: only a notifier that reports a refusal counts as
    // denied.
    return notifier && notifier->isDenied();
}

bool MeetingNudges::isQuiet() const { return denied(); }

std::vector<CalendarEvent> MeetingNudges::calendarEvents() const {
    const NudgeCalendar* center = calendar.existing();
    return center ? center->events() : std::vector<CalendarEvent>{};
}

bool MeetingNudges::calendarCoversStart(const CalendarEvent& event, Timestamp at) const {
    const NudgeCalendar* center = calendar.existing();
    return center && center->coversStart(event, at);
}

void MeetingNudges::deliver(const CallNudge& nudge) {
    if (NudgeNotifier* notifier = nudgeNotifier.existing()) notifier->postCall(nudge);
}

void MeetingNudges::clear(const UUID& callID) { removeCallNotification(nudgeNotifier.existing(), callID); }

std::optional<UUID> MeetingNudges::startNotes(const CalendarEvent& event) {
    // Both refusals come before the first change, so a refused start creates no meeting, moves no
    // selection and leaves the notification in place. Each returns no id.
    if (busyForNewRecording()) {
        services_.model.alert.set("Nolt is already recording. Stop that recording before starting notes for " +
                                  event.meetingTitle() + ".");
        return std::nullopt;
    }
    if (services_.model.refuseWhileLibraryBusy(LibraryBusyAction::startRecording)) return std::nullopt;
    // The draft must exist and be selected before the window comes forward and the recording is
    // requested for its id.
    const UUID id = noteNotesStarted(event);
    if (NudgeNotifier* notifier = nudgeNotifier.get()) notifier->clearStart(payloadOf(event));
    services_.window.activate();
    services_.model.requestStart(id);
    return id;
}

UUID MeetingNudges::noteNotesStarted(const CalendarEvent& event) {
    const UUID id = prepareNotes(event);
    services_.log.log(
        DiagnosticCategory::calendar, "calendar.startNotes",
        {{DiagnosticField::count, DiagnosticValue::integer(static_cast<std::int64_t>(event.people().size()))},
         {DiagnosticField::provider, CalendarDiagnostics::providerToken(event.provider)}});
    if (NudgeCalendar* center = calendar.get()) center->markNotesStarted(event);
    return id;
}

// Finds or makes the event's draft without starting a recording. Calling it twice for one event
// gives the same meeting, as long as the draft stays linked and empty.
UUID MeetingNudges::prepareNotes(const CalendarEvent& event) {
    std::optional<UUID> id;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        // All three conditions matter: a linked meeting that has audio or has left the draft state
        // is not reused. An event with a finished meeting and an empty draft gets the draft; with
        // the finished one alone it gets a new meeting.
        if (MeetingCalendarLink::isLinked(meeting, event) && meeting.audio.empty() &&
            meeting.state == Meeting::State::draft) {
            id = meeting.id;
            break;
        }
    }
    if (!id) id = createNudgedMeeting();
    const Timestamp now = services_.loop.clock().now();
    // Runs for a reused draft as well as a new one, so an older draft takes on the event as it is
    // now. The save is immediate rather than left for later.
    services_.store.modify(
        *id, [&](Meeting& meeting) { MeetingCalendarLink::apply(event, meeting, now); },
        MeetingStore::SaveTiming::immediate);
    services_.store.select(*id);
    return *id;
}

UUID MeetingNudges::createNudgedMeeting() {
    const std::optional<RecordingChoice> remembered = RecordingChoiceStore::load(services_.recordingDefaults);
    // Uses the capture mode of the remembered recording choice, or thisComputer when none is
    // stored.
    return services_.store.create(remembered ? remembered->mode : MeetingCaptureMode::thisComputer).id;
}

void MeetingNudges::startNotesFromNudge(const MeetingNudgePayload& nudge) {
    const NudgeCalendar* center = calendar.get();
    // The calendar decides whether the event still stands. With no calendar, or no answer from it,
    // notes aren't started, even if the notification carried an event.
    const std::optional<CalendarEvent> event = center ? center->nudgedEvent(nudge.key, nudge.event) : std::nullopt;
    if (!event) {
        // The carried event serves only to name the meeting in the alert; without one the sentence
        // begins "That meeting". The title comes from outside the app, so it is isolated before
        // being set into the sentence.
        const std::string title =
            nudge.event ? "\u201c" + OutsideText::isolated(nudge.event->meetingTitle()) + "\u201d" : "That meeting";
        services_.model.alert.set(title +
                                  " has ended or is no longer in your calendar, so Nolt didn't start notes. Choose New "
                                  "Meeting to record anyway.");
        return;
    }
    // The returned id isn't needed: when the start is refused, the checks in there have already
    // dealt with telling the person.
    startNotes(*event);
}

void MeetingNudges::startNotesFromCallNudge(const CallNudgePayload& nudge) {
    CallNudges* calls = callNudges.get();
    if (!calls) return;
    // Taken before the call is checked because both the alert and the new meeting's title use it.
    const std::string app = calls->displayName(nudge.appKind, nudge.bundleID);
    if (!calls->activeCall(nudge.callID)) {
        services_.model.alert.set("That " + app +
                                  " call has ended, so Nolt didn't start notes. Choose New Meeting to record anyway.");
        return;
    }
    // Settled whatever happens next: the call is answered.
    calls->notesStarted(nudge.callID);
    if (nudge.event) {
        // A call matched to a meeting takes the calendar path, which makes its own checks for a
        // running recording and a busy library and links the notes to the event.
        startNotesFromNudge(payloadOf(*nudge.event));
        return;
    }
    // This path doesn't pass through startNotes(), so the same two checks are made here, again
    // before a meeting is created.
    if (busyForNewRecording()) {
        services_.model.alert.set(
            "Nolt is already recording. Stop that recording before starting notes for this call.");
        return;
    }
    if (services_.model.refuseWhileLibraryBusy(LibraryBusyAction::startRecording)) return;
    const UUID id = createNudgedMeeting();
    // There is no event to name the notes after, so the app does: a display name of "Phone" gives
    // "Phone call".
    services_.store.modify(
        id, [&](Meeting& meeting) { meeting.title = app + " call"; }, MeetingStore::SaveTiming::immediate);
    services_.store.select(id);
    services_.log.log(DiagnosticCategory::calendar, "call.startNotes",
                      {{DiagnosticField::kind, DiagnosticValue::name(nudge.appKind)}});
    services_.window.activate();
    services_.model.requestStart(id);
}

void MeetingNudges::stopFromEndNudge(const MeetingEndPayload& payload) {
    AppModel& model = services_.model;
    // The meeting must still be the active one; an answer given after it ended or after another
    // began does nothing.
    if (model.activeID.get() != payload.meetingID) return;
    // A notification about an earlier recording of the same meeting stops nothing.
    const std::optional<CaptureHealth>& health = model.captureHealth.get();
    // The start time tells two recordings of one meeting apart. If the notification belongs to one
    // begun at 10:00 and a second began at 10:40, the times differ and the second runs on.
    if (!health || health->startedAt != payload.recordingStarted) return;
    // The stop is a task, so it is handed to tasks_ and this method returns without waiting for
    // it.
    tasks_.spawn(model.stop(RecordingStopIntent::keep, true));
}

// Gives a candidate only while a recording is active, its health is known and its meeting is
// linked to an event with a known end. In other cases the result is empty.
std::optional<MeetingEndCandidate> MeetingNudges::calendarEndCandidate() const {
    const std::optional<UUID>& id = services_.model.activeID.get();
    const std::optional<CaptureHealth>& health = services_.model.captureHealth.get();
    if (!id || !health) return std::nullopt;
    const Meeting* meeting = services_.store.meeting(*id);
    if (!meeting || !meeting->calendarEvent) return std::nullopt;
    const MeetingCalendarEvent& snapshot = *meeting->calendarEvent;
    std::optional<Timestamp> end;
    if (const NudgeCalendar* center = calendar.existing()) {
        for (const CalendarEvent& event : center->events()) {
            // Both parts are compared, since an id alone is only meaningful within its provider.
            if (event.provider == snapshot.provider && event.id == snapshot.eventID) {
                end = event.end;
                break;
            }
        }
    }
    // The calendar's current end wins over the one saved with the meeting. A meeting saved as
    // ending at 11:00 and since moved to 11:30 gives 11:30; if the event is no longer listed,
    // 11:00 is used.
    if (!end) end = snapshot.end;
    if (!end) return std::nullopt;
    // The start time goes along to identify this recording, the same value stopFromEndNudge()
    // checks before it stops anything.
    return MeetingEndCandidate{.meetingID = *id,
                               .scheduledEnd = *end,
                               .recordingStarted = health->startedAt,
                               .lastAudibleAt = health->lastAudibleAt};
}

}  // namespace nolt
