// The call nudge controller on virtual time over a scripted source: when a running call is
// offered, why it is not, the meeting it is matched to, snoozing, and switching detection off.
#include <gtest/gtest.h>

#include "app/nudges/CallNudgeController.h"
#include "core/async/ManualLoop.h"
#include "support/app/StoreServices.h"

namespace nolt {
namespace {

// Drives the call nudge controller on a manual loop, so minutes of polling take no real time. The
// harness is also the controller's context: the controller reads preferences, recording state and
// calendar events from its fields, and the nudges it delivers or clears are collected in its
// vectors. A test sets the fields, advances the loop and then looks at the vectors. The matching
// rules are tested apart from this, by calling matchingEvent directly.
class SharedClients final : public CallActivitySource {
public:
    explicit SharedClients(std::vector<CallAudioClient>& clients) : clients_(clients) {}
    std::vector<CallAudioClient> clientsUsingInput() const override { return clients_; }

private:
    // A reference, because the controller takes ownership of the source: the test goes on changing
    // its own vector and the next poll sees the change.
    std::vector<CallAudioClient>& clients_;
};

const CallAudioClient zoomClient{.pid = 10, .identities = {"zoom"}};
const CallAudioClient firefoxClient{.pid = 20, .identities = {"firefox"}};
const CallAudioClient discordClient{.pid = 30, .identities = {"Discord"}};

// Each event lasts 1800 s, and a negative startFromNow means it has already begun: -580 is still
// running at 0, while -3600 ended 1800 s earlier. Without a link the event has no conference and
// is never matched in these tests.
CalendarEvent meeting(std::string id, double startFromNow, std::optional<ConferenceLink::Kind> link, double now = 0) {
    CalendarEvent event{.id = std::move(id),
                        .provider = CalendarProviderKind::google,
                        .accountID = "me",
                        .title = "Launch review",
                        .start = Timestamp(now + startFromNow),
                        .end = Timestamp(now + startFromNow + 1800)};
    if (link) event.conference = ConferenceLink{.url = "https://example.com/j/1", .kind = *link};
    return event;
}

// The controller over the test's clients and hook answers.
struct Calls final : CallNudgeContext {
    Calls() { controller.context.set(*this); }
    CallDetectionPreferences preferences() const override { return preferencesNow; }
    bool isRecording() const override { return recording; }
    bool isQuiet() const override { return quiet; }
    std::vector<CalendarEvent> calendarEvents() const override { return events; }
    // covered starts empty and no event here has an empty id, so nothing is covered until a test
    // names an event.
    bool calendarCoversStart(const CalendarEvent& event, Timestamp) const override { return event.id == covered; }
    void deliver(const CallNudge& nudge) override { delivered.push_back(nudge); }
    void clear(const UUID& id) override { cleared.push_back(id); }
    // Starts the loop and lets it run `seconds` of virtual time.
    void run(double seconds) {
        // The controller starts at the first run and not on construction, so a test can arrange
        // clients and preferences before the first poll.
        if (!started) controller.start();
        started = true;
        loop.advance(seconds);
    }

    ManualLoop loop;
    PosixFileSystem files;
    test::LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    std::vector<CallAudioClient> clients;
    // Takes the loop, the clients and the log, so it stands after them: members are constructed in
    // this order and destroyed in reverse, which keeps all three alive as long as the controller.
    CallNudgeController controller{loop, std::make_unique<SharedClients>(clients), log};
    CallDetectionPreferences preferencesNow;
    bool recording = false;
    bool quiet = false;
    std::vector<CalendarEvent> events;
    std::string covered;
    std::vector<CallNudge> delivered;
    std::vector<UUID> cleared;
    bool started = false;
};

TEST(CallNudgeController, AZoomCallIsOfferedOnceAtTheSecondPoll) {
    Calls t;
    t.clients = {zoomClient};
    // Running for 0 s gives just the first poll, which sees the app but can't yet make it a call;
    // the second, at 5 s, does.
    t.run(0);
    EXPECT_TRUE(t.delivered.empty());
    t.run(5);
    ASSERT_EQ(t.delivered.size(), 1u);
    EXPECT_FALSE(t.delivered[0].event);
    EXPECT_EQ(t.delivered[0].call.appKind, CallAppKind::zoom);
    t.run(60);
    EXPECT_EQ(t.delivered.size(), 1u);
    t.clients.clear();
    // The call ends once the app has been gone for 15 s, so 20 s of polling is enough, and its
    // nudge is then withdrawn by the call's id.
    t.run(20);
    EXPECT_EQ(t.cleared, std::vector{t.delivered[0].call.id});
    EXPECT_FALSE(t.controller.activeCall(t.delivered[0].call.id));
}

TEST(CallNudgeController, IgnoreReasonsSettleTheCallForItsWholeLife) {
    // Each reason holds when the call is first judged, at 5 s, and is lifted at 10 s. Nothing may
    // be delivered in the 30 s after that, which shows that the decision is made once per call and
    // not again at each poll.
    const struct {
        const char* reason;
        std::function<void(Calls&)> arrange;
        CallAudioClient client;
    } cases[] = {
        {"appOff", [](Calls& t) { setOn(t.preferencesNow, CallAppKind::zoom, false); }, zoomClient},
        {"appOff", [](Calls&) {}, discordClient},  // Discord is off by default
        {"recording", [](Calls& t) { t.recording = true; }, zoomClient},
        {"notificationsOff", [](Calls& t) { t.quiet = true; }, zoomClient},
        {"calendarReminder",
         [](Calls& t) {
             // The Zoom meeting a minute away would match the call, but the calendar's own
             // reminder already covers it, so no second offer is made.
             t.events = {meeting("m", 60, ConferenceLink::Kind::zoom)};
             t.covered = "m";
         },
         zoomClient},
    };
    for (const auto& c : cases) {
        Calls t;
        c.arrange(t);
        t.clients = {c.client};
        t.run(10);
        t.recording = false;
        t.quiet = false;
        t.covered.clear();
        t.preferencesNow = {};
        t.run(30);
        EXPECT_TRUE(t.delivered.empty()) << c.reason;
        t.log.flush();
        const std::vector<std::string> lines = t.mirror.lines();
        // The reason is searched for with its quotes, so it has to be the whole value. A count of
        // exactly one shows that later polls don't log the ignored call again.
        EXPECT_EQ(std::ranges::count_if(lines,
                                        [&](const std::string& line) {
                                            return line.find("call.ignored") != std::string::npos &&
                                                   line.find(std::string("\"") + c.reason + "\"") != std::string::npos;
                                        }),
                  1)
            << c.reason;
    }
}

TEST(CallNudgeController, ABrowserIsOfferedOnlyWithAVideoMeetingWithinTenMinutes) {
    Calls t;
    t.clients = {firefoxClient};
    // "far" starts at 611 s, so at the poll at 10 s it is still 601 s away, one second outside the
    // window; "plain" is near enough but has no video link.
    t.events = {meeting("far", 601 + 10, ConferenceLink::Kind::meet), meeting("plain", 60, std::nullopt)};
    t.run(10);
    EXPECT_TRUE(t.delivered.empty());
    // Started 600 s before the poll at 20 s and not over: matched.
    t.events.push_back(meeting("near", -580, ConferenceLink::Kind::meet));
    // A browser call without a match stays open instead of being settled, so a meeting added later
    // can still lead to an offer. At 15 s both linked meetings are within the window, "far" 596 s
    // away and "near" 595 s, and the closer start is chosen.
    t.run(10);
    ASSERT_EQ(t.delivered.size(), 1u);
    EXPECT_EQ(t.delivered[0].event->id, "near");
}

TEST(CallNudgeMatching, TheAppsOwnLinkWinsThenTheNearestStart) {
    const CallApp& zoom = CallApp::app(CallAppKind::zoom);
    // A Zoom link 300 s away beats a Teams link 60 s away, but the Teams meeting is taken when it
    // is alone. Distance counts in both directions, so a start 90 s ahead beats one 120 s ago. The
    // window includes 600 and excludes 601, and at equal distance, 60 and -60, the event listed
    // first wins.
    const struct {
        std::vector<CalendarEvent> events;
        std::optional<std::string> chosen;
    } cases[] = {
        {{meeting("teams", 60, ConferenceLink::Kind::teams), meeting("zoom", 300, ConferenceLink::Kind::zoom)}, "zoom"},
        {{meeting("before", -120, ConferenceLink::Kind::zoom), meeting("after", 90, ConferenceLink::Kind::zoom)},
         "after"},
        {{meeting("teams", 60, ConferenceLink::Kind::teams)}, "teams"},
        {{meeting("601", 601, ConferenceLink::Kind::zoom)}, std::nullopt},
        {{meeting("600", 600, ConferenceLink::Kind::zoom)}, "600"},
        {{meeting("ended", -3600, ConferenceLink::Kind::zoom)}, std::nullopt},
        {{meeting("nolink", 0, std::nullopt)}, std::nullopt},
        {{meeting("tie1", 60, ConferenceLink::Kind::zoom), meeting("tie2", -60, ConferenceLink::Kind::zoom)}, "tie1"},
    };
    for (const auto& c : cases) {
        const std::optional<CalendarEvent> found = CallNudgeController::matchingEvent(zoom, c.events, Timestamp(0));
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.chosen) << c.events[0].id;
    }
}

TEST(CallNudgeController, ASnoozedCallIsOfferedAgainAfterFiveMinutes) {
    Calls t;
    t.clients = {zoomClient};
    t.run(5);
    ASSERT_EQ(t.delivered.size(), 1u);
    t.controller.snooze(t.delivered[0].call.id);
    // The snooze began at 5 s and lasts 300 s. This run stops at 300 s, just before it is over,
    // and the next one passes 305 s.
    t.run(295);
    EXPECT_EQ(t.delivered.size(), 1u);
    t.run(10);
    ASSERT_EQ(t.delivered.size(), 2u);
    // The offer is repeated for the same call, so its id must not change.
    EXPECT_EQ(t.delivered[1].call.id, t.delivered[0].call.id);
    t.controller.notThisCall(t.delivered[0].call.id);
    // Twice the length of a snooze, so an offer that was merely postponed would show up here.
    t.run(600);
    EXPECT_EQ(t.delivered.size(), 2u);
    t.controller.snooze(UUID::random());  // no such call: nothing changes
}

TEST(CallNudgeController, SwitchingDetectionOffWithdrawsTheOfferAndForgetsTheCall) {
    Calls t;
    t.clients = {zoomClient};
    t.run(5);
    ASSERT_EQ(t.delivered.size(), 1u);
    t.preferencesNow.enabled = false;
    // The switch takes effect at the next poll, which clears the nudge and drops the call although
    // the app still uses the microphone.
    t.run(5);
    EXPECT_EQ(t.cleared, std::vector{t.delivered[0].call.id});
    EXPECT_FALSE(t.controller.activeCall(t.delivered[0].call.id));
    t.preferencesNow.enabled = true;
    // Detection starts from nothing, so the app has to be seen for five seconds again, and the
    // call it then makes has a new id.
    t.run(10);
    ASSERT_EQ(t.delivered.size(), 2u);
    EXPECT_NE(t.delivered[1].call.id, t.delivered[0].call.id);
}

}  // namespace
}  // namespace nolt
