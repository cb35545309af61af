/*
 * Shows the start, follow-up, call and end notifications and routes the person's answers to the
 * app. Each post goes through show(), which records the payload under a text identifier and spawns
 * send() to await the server's id. An answer arrives with that id alone, so answer() searches
 * shown_ for it and hands the stored payload to the handler for its type. Since entries can be
 * removed or posted again while a send is waiting, each carries a generation that tells send()
 * whether its result still counts. No answers arrive until install() has set the notifier's
 * callback.
 */
#include "app/nudges/MeetingNudgeNotifier.h"

#include "app/nudges/CallApp.h"
#include "app/nudges/CallNudgeController.h"
#include "app/nudges/NudgeTexts.h"
#include "core/calendar/CalendarSchedule.h"
#include "core/calendar/CalendarStartFollowUps.h"
#include "core/text/CountText.h"

namespace nolt {

namespace {

// Must stay above the two lists that copy it, as objects in one file are initialised from top to
// bottom. The keys in these lists are compared as text in the answer functions, so both places
// must change together.
const NotificationAction kStartNotes{"START_NOTES", "Start notes"};
const std::vector<NotificationAction> kStartActions{
    kStartNotes,
    {"SEE_BRIEF", "See brief"},
    {"REMIND_IN_FIVE", "Remind in " + CountText::counted(CalendarStartFollowUps::delayMinutes, "minute")},
    {"SKIP_MEETING", "Skip this meeting"}};
const std::vector<NotificationAction> kEndActions{{"STOP_AND_PROCESS", "Stop and process"},
                                                  {"KEEP_RECORDING", "Keep recording"}};
const std::vector<NotificationAction> kCallActions{
    kStartNotes,
    {"NOT_THIS_CALL", "Not this call"},
    {"SNOOZE_CALL", "Snooze " + std::to_string(CallNudgeController::snoozeMinutes) + " min"}};

// The default action is a click on the notification itself, which counts as "Start notes".
bool isStartOrClick(const std::string& action) {
    return action == kStartNotes.key || action == Notification::defaultAction;
}

std::string startIdentifier(const CalendarEvent& event) {
    return "meeting-start-" + CalendarSchedule::occurrenceKey(event);
}
std::string followUpIdentifier(const CalendarEvent& event) {
    return "meeting-follow-up-" + CalendarSchedule::occurrenceKey(event);
}

}  // namespace

MeetingNudgeNotifier::MeetingNudgeNotifier(MainLoop& loop, Notifier& notifier, DiagnosticLog& log)
    : notifier_(notifier), log_(log), tasks_(loop) {}

MeetingNudgeNotifier::~MeetingNudgeNotifier() {
    // The callback captures this, and the notifier is held by reference and may live longer.
    notifier_.actionInvoked = nullptr;
    for (const auto& [identifier, shown] : shown_) {
        // An id of zero marks an entry whose first post has not come back yet, so there is nothing
        // to withdraw.
        if (shown.id) notifier_.withdraw(shown.id);
    }
}

void MeetingNudgeNotifier::install() {
    notifier_.actionInvoked = [this](NotificationID id, std::string action) { answer(id, action); };
}

// Just an answer equal to false counts as denied; whatever else comes back lets posts go ahead.
// The two methods are exact opposites.
bool MeetingNudgeNotifier::isAvailable() const { return notifier_.serverAnswers() != false; }

bool MeetingNudgeNotifier::isDenied() const { return notifier_.serverAnswers() == false; }

// A follow-up has a fixed body and ignores the brief. Its identifier differs from the first
// reminder's, so it appears beside that one and does not replace it.
void MeetingNudgeNotifier::post(const CalendarEvent& event, bool followUp, const std::optional<MeetingBrief>& brief) {
    if (followUp) {
        show(followUpIdentifier(event),
             {.title = NudgeTexts::followUpTitle(event),
              .body = std::string(NudgeTexts::followUpBody),
              .actions = kStartActions},
             NudgeTexts::meetingPayload(event));
        return;
    }
    const std::optional<std::string> headline = brief ? brief->headline() : std::nullopt;
    show(startIdentifier(event),
         {.title = NudgeTexts::startTitle(event),
          .body = NudgeTexts::startBody(event, headline),
          .actions = kStartActions},
         NudgeTexts::meetingPayload(event));
}

void MeetingNudgeNotifier::postCall(const CallNudge& nudge) {
    // The identifier comes from the call's id, so the offer after a snooze replaces the earlier
    // notification of the same call.
    show("call-start-" + nudge.call.id.text(),
         {.title = CallApp::displayName(nudge.call.appKind, nudge.call.bundleID) + " is using your microphone",
          .body = NudgeTexts::callBody(nudge),
          .actions = kCallActions},
         NudgeTexts::callPayload(nudge));
}

void MeetingNudgeNotifier::postEnd(const MeetingEndCandidate& candidate) {
    show("meeting-end-" + candidate.meetingID.text(),
         {.title = std::string(NudgeTexts::endTitle), .body = std::string(NudgeTexts::endBody), .actions = kEndActions},
         MeetingEndPayload{.meetingID = candidate.meetingID, .recordingStarted = candidate.recordingStarted});
}

// Entries are looked up by the event's occurrence and by the nudge's own key, since the nudge may
// lack an event. Where both give the same identifier, the second removal finds nothing and
// returns.
void MeetingNudgeNotifier::clearStart(const MeetingNudgePayload& nudge) {
    if (nudge.event) {
        remove(startIdentifier(*nudge.event));
        remove(followUpIdentifier(*nudge.event));
    }
    remove("meeting-start-" + nudge.key);
    remove("meeting-follow-up-" + nudge.key);
}

void MeetingNudgeNotifier::remove(const std::string& identifier) {
    const auto found = shown_.find(identifier);
    if (found == shown_.end()) return;
    // A post under way is withdrawn when its id comes back (its generation is gone then).
    if (found->second.id) notifier_.withdraw(found->second.id);
    shown_.erase(found);
}

void MeetingNudgeNotifier::show(const std::string& identifier, Notification notification, Payload payload) {
    if (!isAvailable()) return;
    // Creates the entry on a first post, with an id of zero, so nothing is replaced. On a repeat,
    // the id of the shown notification is passed on, and the payload and generation are
    // overwritten at once, before the server has answered.
    Shown& shown = shown_[identifier];
    notification.replaces = shown.id;
    shown.payload = std::move(payload);
    shown.generation = ++generations_;
    tasks_.spawn(send(identifier, std::move(notification), shown.generation));
}

// The parameters are taken by value because the coroutine outlives the call in show(); a reference
// to the identifier could dangle after the wait.
Task<void> MeetingNudgeNotifier::send(std::string identifier, Notification notification, std::uint64_t generation) {
    const NotificationID replaced = notification.replaces;
    const std::expected<NotificationID, NotifyError> posted = co_await notifier_.post(std::move(notification));
    // Looked up after the wait, as the entry may have been erased or posted again meanwhile. A
    // matching generation means neither happened.
    const auto found = shown_.find(identifier);
    const bool current = found != shown_.end() && found->second.generation == generation;
    if (!posted) {
        log_.log(DiagnosticCategory::calendar, "nudge.postFailed",
                 {{DiagnosticField::reason, DiagnosticValue::token(posted.error().kind == NotifyError::Kind::unavailable
                                                                       ? ConstantText("unavailable")
                                                                       : ConstantText("failed"))}});
        // An entry that has an id still stands for an older notification on screen, so it is kept
        // for answers and for a later withdrawal.
        if (current && !found->second.id) shown_.erase(found);
        co_return;
    }
    if (!current) {
        // Removed or posted again while this one was on its way: the newer state wins, so
        // this notification goes, unless a newer post already replaced it in place.
        const bool replacedByNewer = found != shown_.end() && found->second.id == *posted;
        if (!replacedByNewer) notifier_.withdraw(*posted);
        co_return;
    }
    // The server may give a new id instead of reusing the old one; the old notification would then
    // stay on screen beside its replacement.
    if (replaced && replaced != *posted) notifier_.withdraw(replaced);
    found->second.id = *posted;
}

void MeetingNudgeNotifier::answer(NotificationID id, const std::string& action) {
    for (const auto& [identifier, shown] : shown_) {
        if (shown.id != id) continue;
        // A copy: an answer may remove this notification.
        const Payload payload = shown.payload;
        if (const auto* call = std::get_if<CallNudgePayload>(&payload)) answerCall(*call, action);
        if (const auto* end = std::get_if<MeetingEndPayload>(&payload)) answerEnd(*end, action);
        if (const auto* meeting = std::get_if<MeetingNudgePayload>(&payload)) answerMeeting(*meeting, action);
        // Leaves the loop at once: a handler may have erased this entry, and stepping on from it
        // would be invalid. An id that matches no entry falls through and does nothing.
        return;
    }
}

// A key outside those tested here has no effect. The answers object, not this class, takes the
// notification back if that is needed.
void MeetingNudgeNotifier::answerCall(const CallNudgePayload& payload, const std::string& action) const {
    if (isStartOrClick(action)) answers->startNotesForCall(payload);
    if (action == "NOT_THIS_CALL") answers->notThisCall(payload);
    if (action == "SNOOZE_CALL") answers->snoozeCall(payload);
}

// Unlike the other two kinds, a plain click does nothing here, so opening the notification cannot
// stop a recording by accident.
void MeetingNudgeNotifier::answerEnd(const MeetingEndPayload& payload, const std::string& action) const {
    if (action == "STOP_AND_PROCESS") {
        log_.log(DiagnosticCategory::capture, "recording.endReminder.stopChosen");
        answers->stopRecording(payload);
    } else if (action == "KEEP_RECORDING") {
        log_.log(DiagnosticCategory::capture, "recording.endReminder.keepChosen");
    }
}

void MeetingNudgeNotifier::answerMeeting(const MeetingNudgePayload& payload, const std::string& action) const {
    if (isStartOrClick(action)) answers->startNotes(payload);
    if (action == "SEE_BRIEF") answers->seeBrief(payload);
    if (action == "REMIND_IN_FIVE") answers->remindLater(payload);
    if (action == "SKIP_MEETING") answers->skipMeeting(payload);
}

}  // namespace nolt
