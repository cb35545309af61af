// Calendar and call nudges: what the nudges answer the notifier, the calendar center and the
// call controller, starting notes for an event or a call through the app model's start request,
// and the end-of-meeting reminder.
#include "NudgeFakes.h"
#include "app/pipeline/AppModelFixture.h"
#include "core/model/MeetingCalendarLink.h"

namespace nolt::test {
namespace {

// Puts fakes behind the nudges' notifier, calendar and call controller, while meetings, alerts and
// recording run through the app model fixture. Control enters where the app's services would call
// in: `notifier->answers` for a pressed notification, `calendar->delivery` for the calendar center
// and `calls->context` for the call controller. Effects are then read from the fakes' lists, the
// store, the model and the log. `SetUp` installs the makers and starts the calendar, so a test
// begins with the hooks in place.
class NudgesTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        // The maker hands ownership to the nudges and keeps a plain pointer for the test, which
        // stays good only as long as the nudges hold the fake. The two makers below work the same
        // way.
        nudges->nudgeNotifier.setMaker([this] {
            auto made = std::make_unique<FakeNudgeNotifier>();
            notifier = made.get();
            return made;
        });
        nudges->calendar.setMaker([this] {
            auto made = std::make_unique<FakeNudgeCalendar>();
            calendar = made.get();
            return made;
        });
        nudges->callNudges.setMaker([this] {
            auto made = std::make_unique<FakeCallNudges>();
            calls = made.get();
            return made;
        });
        // Comes last because the makers have to be in place before the services are first needed;
        // the tests use the three pointers without checking them for null.
        nudges->startCalendar();
    }

    // Two people and a room attend, so a count that leaves out resources gives 2 rather than 3.
    // The event runs from 1'000 to 4'600, the end that the reminder test falls back to.
    static CalendarEvent event(std::string id, std::string title) {
        return CalendarEvent{
            .id = std::move(id),
            .provider = CalendarProviderKind::google,
            .accountID = "me@example.com",
            .title = std::move(title),
            .start = Timestamp(1'000),
            .end = Timestamp(4'600),
            .attendees = {CalendarAttendee{.name = "Ana"}, CalendarAttendee{.name = "Room 4", .isResource = true},
                          CalendarAttendee{.name = "Ben"}}};
    }
    std::size_t meetingCount() { return store->meetings().get().size(); }

    // Not owned, and null until the matching maker has run.
    FakeNudgeNotifier* notifier = nullptr;
    FakeNudgeCalendar* calendar = nullptr;
    FakeCallNudges* calls = nullptr;
};

TEST_F(NudgesTest, StartingTheCalendarInstallsEveryHookAndStartsBothServices) {
    EXPECT_EQ(notifier->installs, 1);
    EXPECT_EQ(calendar->starts, 1);
    EXPECT_EQ(calls->starts, 1);
    EXPECT_TRUE(notifier->answers.wired() && calendar->delivery.wired() && calls->context.wired());
    EXPECT_FALSE(calendar->delivery->isRecording());
}

TEST_F(NudgesTest, StartNotesLinksAMeetingToTheEventAndAsksToRecord) {
    // The blanks around the title are there to be trimmed: the meeting must be called "Planning".
    const CalendarEvent planning = event("e1", "  Planning  ");
    const std::optional<UUID> id = nudges->startNotes(planning);
    ASSERT_TRUE(id);
    EXPECT_TRUE(MeetingCalendarLink::isLinked(meeting(*id), planning));
    EXPECT_EQ(meeting(*id).title, "Planning");
    EXPECT_EQ(store->selectedID().get(), id);
    EXPECT_EQ(calendar->notesStarted, std::vector<std::string>{planning.key()});
    EXPECT_EQ(notifier->clearedStarts, std::vector<std::string>{planning.key()});
    EXPECT_EQ(raiser.activations, 1);
    // Nothing is remembered yet, so the start request opens the recording setup.
    EXPECT_EQ(model->pendingRecordingID.get(), id);
    const std::vector<std::string> logged = events("calendar.startNotes");
    ASSERT_EQ(logged.size(), 1u);
    // Ana and Ben are counted; Room 4 is a resource and is not.
    EXPECT_NE(logged[0].find("\"count\":2"), std::string::npos);
    EXPECT_NE(logged[0].find("\"provider\":\"google\""), std::string::npos);

    // Asked again before recording: the same draft.
    const std::size_t count = meetingCount();
    EXPECT_EQ(nudges->startNotes(planning), id);
    EXPECT_EQ(meetingCount(), count);
}

TEST_F(NudgesTest, OnlyAnEmptyLinkedDraftIsReusedAndTheFirstInOrderWins) {
    const CalendarEvent planning = event("e1", "Planning");
    const UUID recorded = nudges->prepareNotes(planning);
    // A recording makes the draft no longer empty, so the next call for the same event must make a
    // new meeting instead of adding to this one.
    addRecording(recorded, Source::microphone, 0.1f);
    const UUID fresh = nudges->prepareNotes(planning);
    EXPECT_NE(fresh, recorded);
    // Linked by hand, because `prepareNotes` would have returned `fresh`. Two empty drafts now
    // belong to the event, and only their order can decide between them.
    const UUID later = newMeeting();
    change(later, [&](Meeting& m) { MeetingCalendarLink::apply(planning, m, Timestamp(0)); });
    // `later` was created last, so it is first in the store's order.
    EXPECT_EQ(nudges->prepareNotes(planning), later);
}

TEST_F(NudgesTest, BusyOrLibraryBusyRefusesWithoutMakingAMeeting) {
    // Stands in for a recording in progress: it makes the model busy without starting a capture.
    model->diagnosticRunning.set(true);
    const std::size_t count = meetingCount();
    EXPECT_FALSE(nudges->startNotes(event("e1", "Planning")));
    EXPECT_EQ(model->alert.get(), "Nolt is already recording. Stop that recording before starting notes for Planning.");
    model->diagnosticRunning.set(false);
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    EXPECT_FALSE(nudges->startNotes(event("e1", "Planning")));
    // This refusal arrives as a question through the loop, not as an alert set during the call, so
    // the loop has to run before it can be seen.
    loop.runUntilIdle();
    EXPECT_TRUE(question());
    EXPECT_EQ(meetingCount(), count);
    // Neither refusal may tell the calendar that notes were started or clear the start
    // notification, since no notes exist.
    EXPECT_TRUE(calendar->notesStarted.empty());
    EXPECT_TRUE(notifier->clearedStarts.empty());
}

TEST_F(NudgesTest, AStartNotificationOfAnEventThatIsGoneSaysSo) {
    const CalendarEvent retro = event("e2", "Retro");
    // The calendar's `today` is empty, so the event in the payload serves only to name the meeting
    // in the alert; it isn't enough to start notes.
    notifier->answers->startNotes({.key = retro.key(), .event = retro});
    // The title sits between U+2068 and U+2069, which isolate its text direction, so a
    // right-to-left title can't reorder the sentence around it.
    EXPECT_EQ(
        model->alert.get(),
        "\u201c\u2068Retro\u2069\u201d has ended or is no longer in your calendar, so Nolt didn't start notes. Choose New "
        "Meeting to record anyway.");
    // With no event in the payload there is no title to quote, so the alert uses its general
    // wording.
    notifier->answers->startNotes({.key = "gone"});
    EXPECT_EQ(model->alert.get(),
              "That meeting has ended or is no longer in your calendar, so Nolt didn't start notes. Choose New Meeting "
              "to record anyway.");
    EXPECT_TRUE(calendar->notesStarted.empty());

    // Now the key alone is enough, because the event is looked up in the calendar.
    calendar->today = {retro};
    notifier->answers->startNotes({.key = retro.key()});
    EXPECT_EQ(calendar->notesStarted, std::vector<std::string>{retro.key()});
}

TEST_F(NudgesTest, RemindLaterAndSkipGoToTheCalendarAndClearTheNotification) {
    const CalendarEvent retro = event("e2", "Retro");
    notifier->answers->remindLater({.key = retro.key(), .event = retro});
    notifier->answers->skipMeeting({.key = retro.key(), .event = retro});
    EXPECT_EQ(calendar->snoozed, std::vector<std::string>{retro.key()});
    EXPECT_EQ(calendar->skipped, std::vector<std::string>{retro.key()});
    // The same key twice, once for each answer.
    EXPECT_EQ(notifier->clearedStarts, (std::vector<std::string>{retro.key(), retro.key()}));
}

TEST_F(NudgesTest, ACallWithoutAnEventGetsAMeetingNamedForItsApp) {
    const UUID callID = UUID::random();
    // The call has to be known to the controller; an answer about an unknown id is treated as a
    // call that has ended.
    calls->calls[callID] = ActiveCall{.id = callID, .appKind = CallAppKind::zoom, .bundleID = "zoom"};
    notifier->answers->startNotesForCall({.callID = callID, .appKind = CallAppKind::zoom, .bundleID = "zoom"});
    EXPECT_EQ(calls->settled, std::vector<UUID>{callID});
    // The notification's id is "call-start-" followed by the call's id, and removing it relies on
    // that exact form.
    EXPECT_EQ(notifier->removed, std::vector<std::string>{"call-start-" + callID.text()});
    const std::optional<UUID>& selected = store->selectedID().get();
    ASSERT_TRUE(selected);
    // With no event to supply a title, the name comes from the kind of app: `zoom` gives "Zoom
    // call".
    EXPECT_EQ(meeting(*selected).title, "Zoom call");
    EXPECT_EQ(meeting(*selected).captureMode, MeetingCaptureMode::thisComputer);
    EXPECT_EQ(model->pendingRecordingID.get(), selected);
    ASSERT_EQ(events("call.startNotes").size(), 1u);
    EXPECT_NE(events("call.startNotes")[0].find("\"kind\":\"zoom\""), std::string::npos);
    EXPECT_TRUE(events("calendar.startNotes").empty());
}

TEST_F(NudgesTest, ACallMatchedToAnEventStartsThroughTheCalendar) {
    const CalendarEvent standup = event("e3", "Standup");
    // The event must be in the calendar as well as in the payload, since starting notes for an
    // event looks it up there.
    calendar->today = {standup};
    const UUID callID = UUID::random();
    calls->calls[callID] = ActiveCall{.id = callID, .appKind = CallAppKind::browser};
    notifier->answers->startNotesForCall({.callID = callID, .appKind = CallAppKind::browser, .event = standup});
    EXPECT_EQ(calendar->notesStarted, std::vector<std::string>{standup.key()});
    EXPECT_EQ(events("calendar.startNotes").size(), 1u);
    // One start is logged once, under the calendar's name, even though a call led to it.
    EXPECT_TRUE(events("call.startNotes").empty());
}

TEST_F(NudgesTest, AnEndedCallOrABusyModelStartsNothing) {
    const UUID ended = UUID::random();
    // The controller holds no call with this id, so there is nothing to settle and the alert says
    // that the call has ended.
    notifier->answers->startNotesForCall({.callID = ended, .appKind = CallAppKind::zoom});
    EXPECT_EQ(model->alert.get(),
              "That Zoom call has ended, so Nolt didn't start notes. Choose New Meeting to record anyway.");
    EXPECT_TRUE(calls->settled.empty());

    const UUID callID = UUID::random();
    calls->calls[callID] = ActiveCall{.id = callID, .appKind = CallAppKind::zoom};
    model->diagnosticRunning.set(true);
    const std::size_t count = meetingCount();
    notifier->answers->startNotesForCall({.callID = callID, .appKind = CallAppKind::zoom});
    EXPECT_EQ(model->alert.get(),
              "Nolt is already recording. Stop that recording before starting notes for this call.");
    // Settled all the same: the person answered it.
    EXPECT_EQ(calls->settled, std::vector<UUID>{callID});
    EXPECT_EQ(meetingCount(), count);
}

TEST_F(NudgesTest, NotThisCallSkipsTheMatchedEventsReminderToo) {
    const CalendarEvent standup = event("e3", "Standup");
    const UUID matched = UUID::random();
    const UUID plain = UUID::random();
    notifier->answers->notThisCall({.callID = matched, .event = standup});
    // No event was matched to this call, so the calendar has nothing to skip and its list keeps
    // the one key from the call before.
    notifier->answers->notThisCall({.callID = plain});
    EXPECT_EQ(calls->skipped, (std::vector<UUID>{matched, plain}));
    EXPECT_EQ(calendar->skipped, std::vector<std::string>{standup.key()});
    // Switched off after the two answers above had each removed a notification, so the count of 2
    // at the end shows that the snooze added none.
    notifier->available = false;
    notifier->answers->snoozeCall({.callID = plain});
    EXPECT_EQ(calls->snoozed, std::vector<UUID>{plain});
    // Without notifications nothing is removed.
    EXPECT_EQ(notifier->removed.size(), 2u);
}

TEST_F(NudgesTest, TheCallControllerReadsThePreferencesTheNotifierAndTheCalendar) {
    settings([](AppSettings& s) { s.device.callDetection = {.enabled = false, .apps = {{"zoom", false}}}; });
    EXPECT_EQ(calls->context->preferences(), store->settings().get().device.callDetection);
    EXPECT_FALSE(calls->context->isQuiet());
    // Denied notifications make the context quiet, although call detection is also switched off in
    // the settings; the check before this one shows that the setting alone doesn't.
    notifier->denied = true;
    EXPECT_TRUE(calls->context->isQuiet());
    const CalendarEvent standup = event("e3", "Standup");
    calendar->today = {standup};
    // Tells the fake which event's start the calendar already reminds about, so that the question
    // passed on through the context has a yes to return.
    calendar->covered = standup.key();
    EXPECT_EQ(calls->context->calendarEvents(), std::vector<CalendarEvent>{standup});
    EXPECT_TRUE(calls->context->calendarCoversStart(standup, Timestamp(1'000)));
    calls->context->deliver({.call = {.id = UUID::random()}});
    EXPECT_EQ(notifier->postedCalls.size(), 1u);
}

TEST_F(NudgesTest, StartRemindersCarryTheBriefAndFollowUpsDoNot) {
    // The same event goes out both ways, so the difference in the brief comes from the kind of
    // reminder and not from the event.
    calendar->delivery->deliverNudge(event("e1", "Planning"));
    calendar->delivery->deliverFollowUp(event("e1", "Planning"));
    ASSERT_EQ(notifier->posted.size(), 2u);
    EXPECT_FALSE(notifier->posted[0].followUp);
    EXPECT_TRUE(notifier->posted[0].brief);
    EXPECT_TRUE(notifier->posted[1].followUp);
    EXPECT_FALSE(notifier->posted[1].brief);
}

TEST_F(NudgesTest, TheEndReminderStopsOnlyTheRecordingItWasPostedAbout) {
    const CalendarEvent planning = event("e1", "Planning");
    const UUID id = nudges->prepareNotes(planning);
    // A linked draft is not enough: without a recording there is nothing to remind about.
    EXPECT_FALSE(calendar->delivery->endCandidate());
    startRecording(id);
    EXPECT_TRUE(calendar->delivery->isRecording());
    // Taken from the running capture, because an answer to the reminder must carry this exact
    // start time to stop the recording.
    const Timestamp started = model->captureHealth.get()->startedAt;

    // The live calendar's end wins over the snapshot's.
    CalendarEvent moved = planning;
    moved.end = Timestamp(9'000);
    calendar->today = {moved};
    std::optional<MeetingEndCandidate> candidate = calendar->delivery->endCandidate();
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->meetingID, id);
    EXPECT_EQ(candidate->scheduledEnd, Timestamp(9'000));
    EXPECT_EQ(candidate->recordingStarted, started);
    // With the event gone from the calendar, the end falls back to the copy stored in the meeting,
    // 4'600.
    calendar->today.clear();
    EXPECT_EQ(calendar->delivery->endCandidate()->scheduledEnd, planning.end);
    // Now neither the calendar nor the meeting has an end, and without one there is no candidate
    // even while recording.
    change(id, [](Meeting& m) { m.calendarEvent->end.reset(); });
    EXPECT_FALSE(calendar->delivery->endCandidate());

    // One answer has the right meeting with a start 60 seconds too early, the other the right
    // start with another meeting. Both must match, so that an old reminder can't stop a newer
    // recording. The loop runs before the check so that a wrongly accepted stop would show.
    notifier->answers->stopRecording({.meetingID = id, .recordingStarted = started - 60});
    notifier->answers->stopRecording({.meetingID = UUID::random(), .recordingStarted = started});
    loop.runUntilIdle();
    EXPECT_EQ(model->activeID.get(), id);
    notifier->answers->stopRecording({.meetingID = id, .recordingStarted = started});
    // Stopping goes on after the answer returns, so wait until the model is neither recording,
    // stopping nor busy before reading the saved run.
    settle([&] { return !model->activeID.get() && !model->stoppingID.get() && !model->busyID.get(); });
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
}

TEST_F(NudgesTest, AStoppedRecordingWithdrawsItsEndReminder) {
    const UUID id = nudges->prepareNotes(event("e1", "Planning"));
    startRecording(id);
    EXPECT_TRUE(notifier->removed.empty());
    run(model->stop(RecordingStopIntent::keep, false));
    // Removal goes by an id built from the meeting's, so it is asked for even though no end
    // reminder was posted in this test.
    EXPECT_EQ(notifier->removed, std::vector<std::string>{"meeting-end-" + id.text()});
}

}  // namespace
}  // namespace nolt::test
