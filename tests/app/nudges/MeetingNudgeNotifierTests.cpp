// The meeting nudge notifier over a scripted desktop notifier: the texts and buttons of each
// nudge, answers reaching the right hook, one notification per identifier however often it is
// posted, withdrawals that overtake a post, availability from the service's answer, and every
// notification closed when the notifier goes.
#include <gtest/gtest.h>

#include <map>

#include "app/nudges/CallNudgeController.h"
#include "app/nudges/MeetingNudgeNotifier.h"
#include "app/nudges/NudgeTexts.h"
#include "core/async/Completion.h"
#include "core/calendar/CalendarStartFollowUps.h"
#include "support/app/StoreServices.h"

namespace nolt {
namespace {

// Posts answer when the test says so (or at once), with ids counting from 1; a replaced
// notification keeps its id, as the freedesktop service does.
class ScriptedNotifier final : public Notifier {
public:
    // Records the request and picks its id at once, but adds the id to open only after any wait. A
    // withdrawal made during the wait therefore finds nothing to erase, and the notification still
    // appears when the post is answered. The parameter is taken by value so that it survives the
    // suspension.
    Task<std::expected<NotificationID, NotifyError>> post(Notification notification) override {
        sent.push_back(notification);
        // An id is reused only while that notification is still open: after a first post gets 1, a
        // post that replaces 1 gets 1 again, but once 1 is withdrawn the same request gets 2. A
        // replaces of zero means a new notification.
        const NotificationID id =
            notification.replaces && open.contains(notification.replaces) ? notification.replaces : ++lastID;
        if (holdPosts) {
            Completion<> answered;
            // The test completes this copy from outside while the coroutine is suspended on its
            // own.
            held.push_back(answered);
            co_await answered;
        }
        // Only a definite false makes the post fail; a server that has not answered yet counts as
        // present.
        if (!server.value_or(true)) co_return std::unexpected(NotifyError{NotifyError::Kind::unavailable, {}});
        open.insert(id);
        co_return id;
    }
    void withdraw(NotificationID id) override {
        // Erasing an id that is not open does nothing, but the withdrawal is recorded either way.
        open.erase(id);
        withdrawn.push_back(id);
    }
    bool supportsActions() const override { return true; }
    std::optional<bool> serverAnswers() const override { return server; }

    std::optional<bool> server = true;
    bool holdPosts = false;
    std::vector<Completion<>> held;
    std::vector<Notification> sent;
    std::set<NotificationID> open;
    std::vector<NotificationID> withdrawn;
    NotificationID lastID = 0;
};

// The spaces around the title are there to show that the texts trim it, and the attendee and the
// conference to show that the payload leaves them out.
CalendarEvent launchReview() {
    return CalendarEvent{
        .id = "e1",
        .provider = CalendarProviderKind::google,
        .accountID = "me",
        .calendarID = "work",
        .title = "  Launch review ",
        .start = Timestamp(1000),
        .end = Timestamp(2800),
        .attendees = {CalendarAttendee{.name = "Ana"}},
        .conference = ConferenceLink{.url = "https://zoom.us/j/1", .kind = ConferenceLink::Kind::zoom}};
}

// Each use makes a new random call id, so a test that posts one call twice, or needs its id later,
// has to keep the returned value.
CallNudge zoomCall(std::optional<CalendarEvent> event = std::nullopt) {
    return CallNudge{
        .call = {.id = UUID::random(), .appKind = CallAppKind::zoom, .bundleID = "zoom", .startedAt = Timestamp(990)},
        .event = std::move(event)};
}

std::vector<std::string> labels(const Notification& notification) {
    std::vector<std::string> result;
    for (const NotificationAction& action : notification.actions) result.push_back(action.label);
    return result;
}

// The fixture is itself the receiver of the answers: each hook adds its own name and the call id,
// event key or meeting id from the payload, so one list shows which hook ran, for what and in
// which order.
class NotifierTest : public ::testing::Test, public NudgeAnswers {
protected:
    void SetUp() override {
        nudges->install();
        nudges->answers.set(*this);
    }
    void startNotesForCall(const CallNudgePayload& p) override { answers.emplace_back("start", p.callID.text()); }
    void notThisCall(const CallNudgePayload& p) override {
        answers.emplace_back("notThisCall", p.callID.text());
        // The notification is withdrawn from inside the hook, while the notifier is still handling
        // the choice, so removing an entry at that moment has to work. The identifier is built
        // from the call id with the prefix the notifier uses.
        nudges->remove("call-start-" + p.callID.text());
    }
    void snoozeCall(const CallNudgePayload& p) override { answers.emplace_back("snooze", p.callID.text()); }
    void startNotes(const MeetingNudgePayload& p) override { answers.emplace_back("startMeeting", p.key); }
    void seeBrief(const MeetingNudgePayload& p) override { answers.emplace_back("seeBrief", p.key); }
    void remindLater(const MeetingNudgePayload& p) override { answers.emplace_back("remind", p.key); }
    void skipMeeting(const MeetingNudgePayload& p) override { answers.emplace_back("skip", p.key); }
    void stopRecording(const MeetingEndPayload& p) override { answers.emplace_back("stop", p.meetingID.text()); }
    void choose(NotificationID id, const std::string& action) { desktop.actionInvoked(id, action); }

    ManualLoop loop;
    PosixFileSystem files;
    test::LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    ScriptedNotifier desktop;
    // Held by pointer so that a test can destroy the notifier while the desktop it talks to is
    // still there to be examined.
    std::unique_ptr<MeetingNudgeNotifier> nudges = std::make_unique<MeetingNudgeNotifier>(loop, desktop, log);
    std::vector<std::pair<std::string, std::string>> answers;
};

TEST_F(NotifierTest, EachNudgeHasItsTitleBodyAndButtons) {
    const CalendarEvent event = launchReview();
    // The flag selects the text: false announces that the meeting is starting, true asks whether
    // the user is still in it.
    nudges->post(event, false, std::nullopt);
    nudges->post(event, true, std::nullopt);
    nudges->postCall(zoomCall(event));
    nudges->postEnd(
        {.meetingID = UUID::random(), .scheduledEnd = Timestamp(2800), .recordingStarted = Timestamp(1000)});
    // Posting is asynchronous, so the loop has to run until idle before the requests and their ids
    // can be checked.
    loop.runUntilIdle();
    ASSERT_EQ(desktop.sent.size(), 4u);
    // The title is trimmed and wrapped in Unicode directional isolates, which keep a right-to-left
    // title from reordering the words around it.
    EXPECT_EQ(desktop.sent[0].title, "\u2068Launch review\u2069 is starting");
    EXPECT_EQ(desktop.sent[0].body, "Start notes on Zoom? Nolt records only after you choose Start notes.");
    // Built from the controller's and follow-ups' own constants, so the expected labels change
    // along with the delays.
    const std::string remind = "Remind in " + std::to_string(CalendarStartFollowUps::delayMinutes) + " minutes";
    EXPECT_EQ(labels(desktop.sent[0]),
              (std::vector<std::string>{"Start notes", "See brief", remind, "Skip this meeting"}));
    EXPECT_EQ(desktop.sent[1].title, "Still in \u2068Launch review\u2069?");
    EXPECT_EQ(desktop.sent[2].title, "Zoom is using your microphone");
    EXPECT_EQ(desktop.sent[2].body,
              "Start notes for \u201c\u2068Launch review\u2069\u201d? Nolt records only after you choose Start notes.");
    const std::string snooze = "Snooze " + std::to_string(CallNudgeController::snoozeMinutes) + " min";
    EXPECT_EQ(labels(desktop.sent[2]), (std::vector<std::string>{"Start notes", "Not this call", snooze}));
    EXPECT_EQ(desktop.sent[3].title, "Meeting may be over");
    EXPECT_EQ(labels(desktop.sent[3]), (std::vector<std::string>{"Stop and process", "Keep recording"}));
    // The first two nudges are about the same event and still count separately, so the start and
    // the follow-up don't replace each other.
    EXPECT_EQ(nudges->count(), 4u);
}

TEST(NudgeTexts, BodiesAndHeadlines) {
    CalendarEvent untitled = launchReview();
    untitled.title = "";
    untitled.conference.reset();
    const std::string base = "Start notes? Nolt records only after you choose Start notes.";
    const std::string exactly160(160, 'a');
    const std::string over160 = std::string(150, 'b') + std::string(7, ' ');  // 157, then 4 more
    // A headline gets a full stop unless it ends in its own mark, as the question does. Up to 160
    // characters it is kept whole; a longer one is cut to 157, loses its trailing spaces and gets
    // an ellipsis with no full stop. For example, 150 letters, 7 spaces and 4 letters make 161,
    // the cut leaves the letters and spaces, and trimming leaves the 150 letters. The last row is
    // also 161 characters long, but more in bytes.
    const struct {
        std::optional<std::string> headline;
        std::string body;
    } cases[] = {
        {std::nullopt, base},
        {"Ana owes the budget", "Ana owes the budget. " + base},
        {"Is the launch on?", "Is the launch on? " + base},
        {exactly160, exactly160 + ". " + base},
        {exactly160 + "d", std::string(157, 'a') + "\u2026 " + base},
        {over160 + "dddd", std::string(150, 'b') + "\u2026 " + base},
        {std::string(158, 'e') + "\u00e9\u00e9\u00e9", std::string(157, 'e') + "\u2026 " + base},
    };
    for (const auto& c : cases) EXPECT_EQ(NudgeTexts::startBody(untitled, c.headline), c.body);
    EXPECT_EQ(NudgeTexts::startTitle(untitled), "\u2068Untitled meeting\u2069 is starting");
    // Without a matched event the call's text is the same as for an untitled meeting with no link.
    EXPECT_EQ(NudgeTexts::callBody(zoomCall()), base);
    const MeetingNudgePayload payload = NudgeTexts::meetingPayload(launchReview());
    EXPECT_TRUE(payload.event->attendees.empty());
    EXPECT_FALSE(payload.event->conference);
    // The key survives although attendees and conference are dropped, so an answer can still be
    // traced to its event.
    EXPECT_EQ(payload.key, launchReview().key());
}

TEST_F(NotifierTest, AnswersReachTheHookOfTheirNotification) {
    const CallNudge call = zoomCall(launchReview());
    nudges->postCall(call);
    nudges->post(launchReview(), false, std::nullopt);
    nudges->postEnd(
        {.meetingID = UUID::random(), .scheduledEnd = Timestamp(2800), .recordingStarted = Timestamp(1000)});
    loop.runUntilIdle();
    // Ids follow the order of posting: 1 is the call, 2 the meeting and 3 the end nudge. "default"
    // is the action sent when the notification itself is clicked; for the first two it starts
    // notes.
    choose(1, "default");
    choose(1, "SNOOZE_CALL");
    choose(2, "SEE_BRIEF");
    choose(2, "REMIND_IN_FIVE");
    choose(2, "SKIP_MEETING");
    choose(2, "default");
    // Neither keeping the recording nor clicking the end nudge reaches a hook, so a stray click
    // can't stop a recording. The unknown id 99 is ignored too, which leaves seven answers from
    // ten choices.
    choose(3, "KEEP_RECORDING");
    choose(3, "default");
    choose(3, "STOP_AND_PROCESS");
    choose(99, "default");
    const std::string key = launchReview().key();
    // The end nudge's random id was not kept, so its row borrows the id from the last answer and
    // compares the hook's name alone.
    const std::vector<std::pair<std::string, std::string>> expected{{"start", call.call.id.text()},
                                                                    {"snooze", call.call.id.text()},
                                                                    {"seeBrief", key},
                                                                    {"remind", key},
                                                                    {"skip", key},
                                                                    {"startMeeting", key},
                                                                    {"stop", answers.back().second}};
    EXPECT_EQ(answers, expected);
    choose(1, "NOT_THIS_CALL");
    // The hook for this answer removes the notification, and that reaches the desktop as a
    // withdrawal of id 1.
    EXPECT_EQ(desktop.withdrawn, std::vector<NotificationID>{1});
    choose(1, "default");  // withdrawn: no longer answered
    // The one extra answer is notThisCall; the click after it adds nothing.
    EXPECT_EQ(answers.size(), expected.size() + 1);
}

TEST_F(NotifierTest, ACallNudgedAgainReplacesItsNotification) {
    const CallNudge call = zoomCall();
    nudges->postCall(call);
    loop.runUntilIdle();
    nudges->postCall(call);  // after a snooze
    loop.runUntilIdle();
    ASSERT_EQ(desktop.sent.size(), 2u);
    // The same call gives the same identifier, so the second post names the id the first one
    // received, and one notification stays open.
    EXPECT_EQ(desktop.sent[1].replaces, 1u);
    EXPECT_EQ(desktop.open, std::set<NotificationID>{1});
    EXPECT_EQ(nudges->count(), 1u);
}

TEST_F(NotifierTest, AWithdrawalBeforeThePostIsAnsweredClosesItWhenItArrives) {
    desktop.holdPosts = true;
    const CallNudge call = zoomCall();
    nudges->postCall(call);
    loop.runUntilIdle();
    // The desktop has not yet returned an id, so there is nothing to withdraw at this point; the
    // notifier has to remember the removal and act on it when the post is answered.
    nudges->remove("call-start-" + call.call.id.text());
    desktop.held[0].complete();
    loop.runUntilIdle();
    // The fake opens the id only once the post is released, so an empty set shows that the
    // withdrawal came after the answer and not merely before it.
    EXPECT_TRUE(desktop.open.empty());
    EXPECT_EQ(nudges->count(), 0u);
}

TEST_F(NotifierTest, AvailabilityIsTheServicesAnswer) {
    // No answer yet counts as available, so nudges are not held back before the service has been
    // heard from; only a definite no counts as denied.
    const struct {
        std::optional<bool> server;
        bool available, denied;
    } cases[] = {{true, true, false}, {std::nullopt, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        desktop.server = c.server;
        EXPECT_EQ(nudges->isAvailable(), c.available);
        EXPECT_EQ(nudges->isDenied(), c.denied);
    }
    // The last row left the server answering false, so this nudge is dropped before it reaches the
    // desktop.
    nudges->postCall(zoomCall());
    loop.runUntilIdle();
    EXPECT_TRUE(desktop.sent.empty());
}

TEST_F(NotifierTest, GoingAwayClosesEveryNotificationStillShown) {
    nudges->postCall(zoomCall());
    nudges->post(launchReview(), false, std::nullopt);
    loop.runUntilIdle();
    // Destroys the notifier early, while the desktop still exists, so its closing work can be
    // seen.
    nudges.reset();
    EXPECT_TRUE(desktop.open.empty());
    // The callback is cleared as well, or a later click would call into a notifier that no longer
    // exists.
    EXPECT_FALSE(desktop.actionInvoked);
}

}  // namespace
}  // namespace nolt
