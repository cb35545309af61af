// Call detection's time rules over a scripted source, and the sound server source's choice of
// streams over a fake sound server: paused streams and the app's own never count, and a
// Flatpak app is known by its sandbox id.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/nudges/CallActivityMonitor.h"
#include "app/capture/FakeAudioSystem.h"
#include "core/base/ManualClock.h"

namespace nolt {
namespace {

// Two sets of tests cover call detection. The fixture feeds a monitor from a plain list of clients
// and records what its two hooks report; the time handed to each poll is the only time the monitor
// gets, so the five and fifteen second rules are tested without a clock. The last test leaves the
// monitor out and checks which recording streams of a fake sound server become clients, and in
// what order their identities are listed.
class ListedClients final : public CallActivitySource {
public:
    std::vector<CallAudioClient> clientsUsingInput() const override { return clients; }
    std::vector<CallAudioClient> clients;
};

const CallAudioClient zoom{.pid = 10, .identities = {"zoom", "ZOOM VoiceEngine"}};
const CallAudioClient firefox{.pid = 20, .identities = {"firefox"}};
// Differs from firefox in both pid and identity, yet both resolve to the browser kind, which is
// what lets one test show two processes merging into one call.
const CallAudioClient firefoxHelper{.pid = 21, .identities = {"org.mozilla.firefox"}};

struct Events {
    std::vector<ActiveCall> started;
    std::vector<std::pair<ActiveCall, Timestamp>> ended;
};

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        monitor.callStarted = [this](const ActiveCall& call) { events.started.push_back(call); };
        monitor.callEnded = [this](const ActiveCall& call, Timestamp at) { events.ended.emplace_back(call, at); };
    }
    // Polls at each time with the app seen or not.
    void polls(std::initializer_list<std::pair<double, bool>> steps) {
        for (const auto& [at, seen] : steps) {
            // The list has to be set before the poll, because the monitor asks its source during
            // poll.
            source.clients = seen ? std::vector{zoom} : std::vector<CallAudioClient>{};
            monitor.poll(Timestamp(at));
        }
    }
    // Declared before the monitor, which is built on it and keeps reading it, so it is constructed
    // first and destroyed last.
    ListedClients source;
    CallActivityMonitor monitor{source};
    Events events;
};

TEST_F(MonitorTest, ACallStartsAfterFiveSecondsSeenAndEndsFifteenAfterItWasLastSeen) {
    // Both limits are inclusive: 4.9 s seen is too short and 5.0 s is enough; after a last
    // sighting at 5, a poll at 19 is 14 s on and keeps the call, while one at 20 is 15 s on and
    // ends it. In the third row the wait restarts at 5, so 9.9 is again 4.9 s. In the last row the
    // sighting at 18 leaves the poll at 30 only 12 s on.
    const struct {
        std::vector<std::pair<double, bool>> steps;
        std::size_t started, ended;
    } cases[] = {
        {{{0, true}, {4.9, true}}, 0, 0},
        {{{0, true}, {5.0, true}}, 1, 0},
        {{{0, true}, {3, false}, {5, true}, {9.9, true}}, 0, 0},  // one poll without it restarts the wait
        {{{0, true}, {5, true}, {19, false}}, 1, 0},
        {{{0, true}, {5, true}, {20, false}}, 1, 1},
        {{{0, true}, {5, true}, {14, false}, {18, true}, {30, false}}, 1, 0},  // back within 15 s
    };
    for (const auto& c : cases) {
        // Each row starts again at time 0, so it gets its own source and monitor; a shared monitor
        // would carry a call over from the row before.
        ListedClients fresh;
        CallActivityMonitor watch(fresh);
        Events seen;
        watch.callStarted = [&](const ActiveCall& call) { seen.started.push_back(call); };
        watch.callEnded = [&](const ActiveCall& call, Timestamp at) { seen.ended.emplace_back(call, at); };
        for (const auto& [at, present] : c.steps) {
            fresh.clients = present ? std::vector{zoom} : std::vector<CallAudioClient>{};
            watch.poll(Timestamp(at));
        }
        EXPECT_EQ(seen.started.size(), c.started) << c.steps.size() << " steps, last at " << c.steps.back().first;
        EXPECT_EQ(seen.ended.size(), c.ended) << c.steps.size() << " steps, last at " << c.steps.back().first;
    }
}

TEST_F(MonitorTest, TheCallStartsWhenFirstSeenAndEndsAtTheEndingPoll) {
    // The start is reported at the poll at 5 but dated 0. The app was last seen at 10, so the
    // limit passes at 25, and the end carries 26, the time of the poll that noticed it.
    polls({{0, true}, {5, true}, {10, true}, {26, false}});
    ASSERT_EQ(events.started.size(), 1u);
    EXPECT_EQ(events.started[0].startedAt, Timestamp(0));
    EXPECT_EQ(events.started[0].appKind, CallAppKind::zoom);
    EXPECT_EQ(events.started[0].bundleID, "zoom");
    ASSERT_EQ(events.ended.size(), 1u);
    EXPECT_EQ(events.ended[0].first.id, events.started[0].id);
    EXPECT_EQ(events.ended[0].second, Timestamp(26));
    EXPECT_TRUE(monitor.activeCalls().empty());
    // An ended call is not resumed: the same app must be seen for five seconds again and then gets
    // a new id.
    polls({{30, true}, {35, true}});
    ASSERT_EQ(events.started.size(), 2u);
    EXPECT_NE(events.started[1].id, events.started[0].id);
}

TEST_F(MonitorTest, TwoProcessesOfOneAppAreOneCallThroughTheFirst) {
    // Three clients make two calls. The order matters, since the first browser process in the list
    // supplies the bundleID.
    source.clients = {firefox, firefoxHelper, zoom};
    monitor.poll(Timestamp(0));
    monitor.poll(Timestamp(5));
    ASSERT_EQ(events.started.size(), 2u);
    EXPECT_EQ(monitor.activeCalls().at(CallAppKind::browser).bundleID, "firefox");
    // reset drops the running calls silently: callEnded is not run for them.
    monitor.reset();
    EXPECT_TRUE(monitor.activeCalls().empty());
    EXPECT_TRUE(events.ended.empty());
}

TEST(SoundServerCallActivitySource, OnlyRunningStreamsOfOtherProgramsCount) {
    ManualClock clock;
    test::FakeAudioSystem sound(clock);
    sound.recording.push_back({.index = 1, .pid = 10, .binary = "zoom", .applicationName = "ZOOM VoiceEngine"});
    sound.recording.push_back({.index = 2, .pid = 11, .binary = "teams-for-linux", .corked = true});
    sound.recording.push_back({.index = 3, .pid = ::getpid(), .binary = "nolt", .applicationName = "Nolt"});
    // The sandbox id comes first in the identities, ahead of the application name, and the empty
    // binary adds no entry.
    sound.recording.push_back(
        {.index = 4, .pid = 12, .binary = "", .applicationName = "Firefox", .flatpakID = "org.mozilla.firefox"});
    // A stream with no known pid yields no client.
    sound.recording.push_back({.index = 5, .pid = std::nullopt});
    const SoundServerCallActivitySource source(sound, ::getpid());
    const std::vector<CallAudioClient> expected{{.pid = 10, .identities = {"zoom", "ZOOM VoiceEngine"}},
                                                {.pid = 12, .identities = {"org.mozilla.firefox", "Firefox"}}};
    EXPECT_EQ(source.clientsUsingInput(), expected);
}

}  // namespace
}  // namespace nolt
