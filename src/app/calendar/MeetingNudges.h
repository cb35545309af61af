// Calendar and call nudges: what the meeting nudge notifier, the calendar center and the call
// nudge controller are answered with (NudgeAnswers, CalendarNudgeDelivery, CallNudgeContext)
// when they read the app model and reach back into it, whether the notifications were refused
// (NotificationPermission, for the Calendar tab's warning), and starting
// notes for a calendar event or a detected call. The app never records by itself: every start
// here ends in the app model's start request, which may still open the recording setup first,
// and the end reminder's "Stop and process" ends in its stop.
//
// When a recording stops, its end-of-meeting notification is withdrawn. Once this service goes,
// the three are back on their stand-ins, which answer as its absence says: not recording, no
// candidate, nothing to start.
//
// Threads: the main loop's. Everything in Services must outlive the service; destroying it
// destroys its suspended stops without resuming them.
#pragma once

#include <memory>
#include <optional>

#include "app/base/Subscriptions.h"
#include "app/base/WindowRaiser.h"
#include "app/calendar/CalendarNudgeDelivery.h"
#include "app/calendar/EventDrafts.h"
#include "app/calendar/MeetingBriefActions.h"
#include "app/calendar/NudgeCalendar.h"
#include "app/nudges/CallNudgeContext.h"
#include "app/nudges/CallNudgePayload.h"
#include "app/nudges/CallNudges.h"
#include "app/nudges/MeetingEndPayload.h"
#include "app/nudges/MeetingNudgePayload.h"
#include "app/nudges/NotificationPermission.h"
#include "app/nudges/NudgeAnswers.h"
#include "app/nudges/NudgeNotifier.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/LazyService.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/UUID.h"
#include "core/calendar/CalendarEvent.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class MeetingNudges final : public NotificationPermission,
                            public EventDrafts,
                            private NudgeAnswers,
                            private CallNudgeContext,
                            private CalendarNudgeDelivery {
public:
    struct Services {
        MainLoop& loop;
        AppModel& model;
        MeetingStore& store;
        // The recording choice, whose capture mode a nudged meeting starts with.
        Defaults& recordingDefaults;
        DiagnosticLog& log;
        // The preparation brief of an event, and "See brief" of a start notification.
        MeetingBriefActions& briefs;
        // Raised as notes start for an event or a call.
        WindowRaiser& window;
    };

    explicit MeetingNudges(Services services);
    ~MeetingNudges();
    MeetingNudges(const MeetingNudges&) = delete;
    MeetingNudges& operator=(const MeetingNudges&) = delete;

    // The process's meeting nudge notifier, the calendar center and the call nudge controller;
    // each made on first use by its maker, and left alone while there is none.
    LazyService<NudgeNotifier> nudgeNotifier;
    LazyService<NudgeCalendar> calendar;
    LazyService<CallNudges> callNudges;
    // Installs the notifier and links the three services to this one, then starts the calendar
    // center and call detection.
    void startCalendar();
    // Whether the notifier was refused; a notifier not made yet was not.
    bool denied() const override;
    // The meeting whose recording was requested; none when refused.
    std::optional<UUID> startNotes(const CalendarEvent& event);
    // The event's meeting, linked to it and selected: an empty linked draft, else a new one.
    UUID prepareNotes(const CalendarEvent& event) override;

private:
    void startCallDetection();
    UUID noteNotesStarted(const CalendarEvent& event);
    void startNotesFromNudge(const MeetingNudgePayload& nudge);
    void startNotesFromCallNudge(const CallNudgePayload& nudge);
    // "Stop and process" of an end notification, for the recording it was posted about.
    void stopFromEndNudge(const MeetingEndPayload& payload);
    std::optional<MeetingEndCandidate> calendarEndCandidate() const;
    // The notifier's answers.
    void startNotes(const MeetingNudgePayload& nudge) override;
    void seeBrief(const MeetingNudgePayload& nudge) override;
    void remindLater(const MeetingNudgePayload& nudge) override;
    void skipMeeting(const MeetingNudgePayload& nudge) override;
    void stopRecording(const MeetingEndPayload& payload) override;
    // Answered only while call detection runs.
    void startNotesForCall(const CallNudgePayload& nudge) override;
    void notThisCall(const CallNudgePayload& nudge) override;
    void snoozeCall(const CallNudgePayload& nudge) override;
    // The calendar center's and the call controller's.
    bool isRecording() const override { return recordingForNudges(); }
    void deliverNudge(const CalendarEvent& event) override;
    void deliverFollowUp(const CalendarEvent& event) override;
    std::optional<MeetingEndCandidate> endCandidate() const override { return calendarEndCandidate(); }
    void deliverEndNudge(const MeetingEndCandidate& candidate) override;
    CallDetectionPreferences preferences() const override;
    bool isQuiet() const override;
    std::vector<CalendarEvent> calendarEvents() const override;
    bool calendarCoversStart(const CalendarEvent& event, Timestamp at) const override;
    void deliver(const CallNudge& nudge) override;
    void clear(const UUID& callID) override;
    bool busyForNewRecording() const;
    bool recordingForNudges() const;
    UUID createNudgedMeeting();
    void clearEndNudge(const UUID& meetingID);

    Services services_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
