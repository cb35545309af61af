// The audio check on virtual time: the countdown, early ends (stop, discard, stream error), the
// route watch, the report and the receipt, test-track playback, and launch clean-up.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/capture/AudioCheckFolder.h"
#include "app/pipeline/AudioCheck.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "FakeAudioPlayer.h"
#include "../capture/MemoryDefaults.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;

// Drives the audio check through a scripted capture session on a manually advanced clock, so eight
// seconds pass without waiting. Each test sets script, routes, busy or fingerprint, calls start()
// and moves the loop forward, then reads the observable results of check, the stored defaults and
// the folders on disk. The session and the service callbacks read these fixture members when
// called, so a change made during a check takes effect at its next step. This route is the one
// reported whenever a test queues no other.
const AudioRoute kRoute{{"mic-1", "Built-in"}, {"out-1", "Speakers"}};

// What the fake session does and how often it was asked. The session works on the fixture's own
// copy, so tests can read snapshots after the session is gone.
struct Script {
    std::optional<std::string> startFailure;
    // Compared with the running snapshot count, so the error stays from that tick on. The count
    // carries over between checks unless the script is replaced.
    std::optional<int> streamErrorAtTick;
    bool systemRecorded = true;
    int snapshots = 0;
};

class ScriptedSession final : public AudioCheckSession {
public:
    explicit ScriptedSession(Script& script) : script_(script) {}
    Task<std::expected<void, std::string>> start() override {
        if (script_.startFailure) co_return std::unexpected(*script_.startFailure);
        co_return std::expected<void, std::string>();
    }
    Task<std::vector<AudioArtifact>> stop() override {
        std::vector<AudioArtifact> saved{{.source = Source::microphone, .relativePath = "microphone-0.m4a"}};
        // The microphone file is always there; leaving out the system file is how tests make a
        // check fail.
        if (script_.systemRecorded) saved.push_back({.source = Source::system, .relativePath = "system-0.m4a"});
        co_return saved;
    }
    CaptureHealth snapshot() override {
        CaptureHealth health;
        // The buffer count tells which snapshot a report used: a full check takes eight at the
        // ticks and one after the stop, so its last value is 9 * 100 = 900.
        health.microphoneBuffers = health.systemBuffers = 100 * ++script_.snapshots;
        health.maxMicrophoneLevel = 0.05;
        health.maxSystemLevel = 0.04;
        if (script_.streamErrorAtTick && script_.snapshots >= *script_.streamErrorAtTick) {
            health.streamError = "The input device went away.";
        }
        return health;
    }
    ResolvedSystemAudioEngine engine() override { return ResolvedSystemAudioEngine::applicationAudio; }
    std::optional<std::string> fallbackNotice() override { return std::nullopt; }

private:
    Script& script_;
};

class AudioCheckTest : public ::testing::Test {
protected:
    // Builds the services around the fixture. The callbacks capture this and look up busy, script
    // and fingerprint at each call, so they need not be set before check is constructed.
    AudioCheck::Services services() {
        return {.loop = loop,
                .files = disk,
                .defaults = defaults,
                .clock = loop.clock(),
                .temporary = temporary.path(),
                .busy = [this] { return busy; },
                .refreshRoute =
                    [this] {
                        // Each read of the route uses up one queued entry. When the queue is empty
                        // the route is kRoute again, so a single changed entry acts as a device
                        // that went away and came back.
                        AudioRoute route = routes.empty() ? kRoute : routes.front();
                        if (!routes.empty()) routes.pop_front();
                        return route;
                    },
                .makeSession = [this](const fs::path&) { return std::make_unique<ScriptedSession>(script); },
                .makePlayer = [this] { return std::make_unique<test::FakeAudioPlayer>(player); },
                .probe = {.duration = [](const fs::path&) { return std::optional<double>(8.0); },
                          .level =
                              [](const fs::path& file) {
                                  // Only the microphone file can be measured, at 0.2. For any
                                  // other file there is no level, which forces the report to fall
                                  // back to the live one.
                                  return file.filename() == "microphone-0.m4a" ? std::optional<double>(0.2)
                                                                               : std::nullopt;
                              }},
                .fingerprint = [this] { return fingerprint; }};
    }

    // Runs the check up to its first wait. No virtual time passes here, so the countdown still
    // stands at its start.
    void start() {
        scope.spawn(check.run());
        loop.runUntilIdle();
    }
    std::vector<fs::path> checkFolders() const {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(temporary.path())) found.push_back(entry.path());
        return found;
    }

    ManualLoop loop;
    PosixFileSystem disk;
    test::MemoryDefaults defaults;
    test::TemporaryDirectory temporary;
    Script script;
    test::PlayerLog player;
    std::deque<AudioRoute> routes;
    bool busy = false;
    std::optional<std::string> fingerprint = std::string(64, 'a');
    // Constructed from the members above, so loop, disk, defaults and temporary must be declared
    // before it. The scope comes last and is destroyed first, while the check and the loop its
    // tasks use still exist.
    AudioCheck check{services(), std::nullopt};
    TaskScope scope{loop};
};

TEST_F(AudioCheckTest, ACheckCountsDownEightSecondsAndReportsBothTracksMicrophoneFirst) {
    std::vector<int> countdown;
    // The expected list begins with 8, so subscribing does not report a value by itself; the
    // entries are the changes made by the run.
    Subscription watch = check.secondsRemaining.observe([&](int seconds) { countdown.push_back(seconds); });
    start();
    EXPECT_TRUE(check.running.get());
    loop.advance(8);
    EXPECT_EQ(countdown, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_FALSE(check.running.get());
    ASSERT_TRUE(check.report.get());
    const CaptureDiagnosticReport& report = *check.report.get();
    ASSERT_EQ(report.tracks.size(), 2U);
    EXPECT_EQ(report.tracks[0].source, Source::microphone);
    EXPECT_EQ(report.tracks[0].maxLevel, 0.2);   // measured from the file
    EXPECT_EQ(report.tracks[1].maxLevel, 0.04);  // no measurement: the live level
    EXPECT_EQ(report.tracks[1].buffers, 900);    // the snapshot after the stop
    EXPECT_EQ(report.engine, ResolvedSystemAudioEngine::applicationAudio);
    EXPECT_TRUE(report.passed());
    ASSERT_TRUE(check.receipt.get());
    EXPECT_EQ(check.receipt.get()->microphoneLevel, 0.2);
    EXPECT_TRUE(defaults.values.contains("lastSuccessfulAudioCheck"));
}

// The check looks for a reason to end once a second. A stop at 2.5 is seen at the third tick,
// giving 3 + 1 snapshots; an error in the fifth snapshot gives 5 + 1.
TEST_F(AudioCheckTest, EarlyEndsTakeEffectAtTheEndOfTheirSecond) {
    struct Case {
        const char* name;
        std::optional<int> streamErrorAtTick;
        std::optional<double> stopAfter;
        int snapshotsTaken;
    };
    for (const Case& c : {Case{"stop in the third second", std::nullopt, 2.5, 4},
                          Case{"stream error at the fifth tick", 5, std::nullopt, 6}}) {
        SCOPED_TRACE(c.name);
        // Replacing the script sets its snapshot count back to zero, on which both the error tick
        // and the expected totals depend.
        script = Script{.streamErrorAtTick = c.streamErrorAtTick};
        start();
        if (c.stopAfter) {
            loop.advance(*c.stopAfter);
            // Only a flag, read at the next tick. The second case expects its full five ticks, so
            // a flag set here must not carry over into the next run.
            check.requestStop = true;
        }
        loop.advance(1);
        // Goes well past the normal end, so an early end that left the countdown running would
        // show up as extra snapshots.
        loop.advance(8);
        EXPECT_EQ(script.snapshots, c.snapshotsTaken);  // the ticks, then one after the stop
        EXPECT_FALSE(check.running.get());
        EXPECT_TRUE(check.report.get());
        check.discard();
    }
}

// Discarding does not cut the check off: it runs until its current second ends, and only then are
// report, health and folder gone. The shortened check still passed, so its receipt stays.
TEST_F(AudioCheckTest, DiscardDuringACheckEndsItAndClearsTheResultButKeepsTheReceipt) {
    start();
    ASSERT_EQ(checkFolders().size(), 1U);
    loop.advance(2.5);
    check.discard();
    EXPECT_TRUE(check.running.get());
    loop.advance(1);
    EXPECT_FALSE(check.running.get());
    EXPECT_FALSE(check.report.get());
    EXPECT_FALSE(check.health.get());
    EXPECT_TRUE(checkFolders().empty());
    EXPECT_TRUE(check.receipt.get());
}

// The fingerprint is read on a worker at launch; a check can end before it is known.
TEST_F(AudioCheckTest, ACheckThatPassedBeforeTheFingerprintWasKnownIsRememberedOnceItIs) {
    struct Case {
        const char* name;
        bool passes;
        // What happens between the check's end and the fingerprint.
        std::function<void(AudioCheck&)> meanwhile;
        bool remembered;
    };
    const Case cases[] = {
        {"a passed check", true, [](AudioCheck&) {}, true},
        {"a passed check whose result was discarded", true, [](AudioCheck& check) { check.discard(); }, true},
        {"a passed check then forgotten", true, [](AudioCheck& check) { check.forgetReceipt(); }, false},
        {"a failed check", false, [](AudioCheck&) {}, false},
    };
    // Each case gets its own check, because a check that passed without a fingerprint holds on to
    // that result until the fingerprint arrives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.values.clear();
        fingerprint = std::nullopt;
        script.systemRecorded = c.passes;
        AudioCheck late{services(), std::nullopt};
        scope.spawn(late.run());
        loop.runUntilIdle();
        loop.advance(8);
        // The check lives for one pass of the loop while the scope outlives it, so its task has to
        // be finished before going on.
        ASSERT_FALSE(late.running.get());
        // Taken before another 30 seconds go by. The receipt must carry the time the check ended,
        // not the time the fingerprint became known.
        const Timestamp ended = loop.clock().now();
        EXPECT_FALSE(late.receipt.get());
        c.meanwhile(late);
        loop.advance(30);
        fingerprint = std::string(64, 'b');
        late.fingerprintKnown();
        ASSERT_EQ(late.receipt.get().has_value(), c.remembered);
        EXPECT_EQ(defaults.values.contains("lastSuccessfulAudioCheck"), c.remembered);
        if (c.remembered) {
            EXPECT_EQ(late.receipt.get()->checkedAt, ended);
            EXPECT_EQ(late.receipt.get()->executableFingerprint, *fingerprint);
        }
        late.fingerprintKnown();  // once only: a second call changes nothing
        EXPECT_EQ(late.receipt.get().has_value(), c.remembered);
    }
}

// Devices are compared by ID, so a new name for mic-1 is no change. One differing read is enough
// for the report, even if later reads match the start again.
TEST_F(AudioCheckTest, ADeviceChangedAtOneTickCountsEvenWhenItIsBackButARenameDoesNot) {
    const AudioRoute otherInput{{"mic-2", "Headset"}, kRoute.output};
    const AudioRoute renamed{{"mic-1", "Renamed"}, {"out-1", "Renamed too"}};
    for (const auto& [name, changed, expected] :
         {std::tuple{"another input at tick 3", otherInput, true}, std::tuple{"renamed devices", renamed, false}}) {
        SCOPED_TRACE(name);
        // The first entry is read at the start and the next three at ticks 1 to 3, so the change
        // falls on tick 3. From tick 4 on the empty queue gives kRoute again.
        routes = {kRoute, kRoute, kRoute, changed};
        start();
        loop.advance(8);
        ASSERT_TRUE(check.report.get());
        EXPECT_EQ(check.report.get()->routeChangedDuringCheck, expected);
        check.discard();
    }
}

// A middle case between passing and failing: without an output there is no new receipt, but the
// earlier one is not erased, unlike after a failed check.
TEST_F(AudioCheckTest, ARouteWithoutOutputGivesNoReceiptAndLeavesTheStoredOne) {
    defaults.values["lastSuccessfulAudioCheck"] = std::string("{\"stored\":1}");
    // The queue has to last for all route reads of one check, since once it is empty the route
    // would have an output again.
    routes = std::deque<AudioRoute>(12, AudioRoute{kRoute.input, {}});
    start();
    loop.advance(8);
    EXPECT_FALSE(check.receipt.get());
    EXPECT_EQ(std::get<std::string>(defaults.values.at("lastSuccessfulAudioCheck")), "{\"stored\":1}");
}

TEST_F(AudioCheckTest, AFailedCheckForgetsTheReceiptAndASourceWithoutFileHasNone) {
    defaults.values["lastSuccessfulAudioCheck"] = std::string("{}");
    script.systemRecorded = false;
    start();
    loop.advance(8);
    ASSERT_TRUE(check.report.get());
    // The system track keeps its place in the report even without a file. File and length are
    // empty, and the level is the live 0.04.
    const CaptureDiagnosticTrack& system = check.report.get()->tracks[1];
    EXPECT_FALSE(system.file);
    EXPECT_FALSE(system.durationSeconds);
    EXPECT_EQ(system.maxLevel, 0.04);
    EXPECT_FALSE(check.report.get()->passed());
    EXPECT_FALSE(defaults.values.contains("lastSuccessfulAudioCheck"));
}

// A failed start counts as a failed check and erases the stored receipt. The folder is made before
// the session starts, so it exists although nothing was recorded.
TEST_F(AudioCheckTest, ASessionThatCannotStartPublishesItsErrorAndNoReport) {
    defaults.values["lastSuccessfulAudioCheck"] = std::string("{}");
    script.startFailure = "No microphone is connected.";
    start();
    EXPECT_EQ(check.error.get(), "No microphone is connected.");
    EXPECT_FALSE(check.report.get());
    EXPECT_FALSE(check.running.get());
    EXPECT_EQ(check.secondsRemaining.get(), 0);
    EXPECT_FALSE(defaults.values.contains("lastSuccessfulAudioCheck"));
    EXPECT_EQ(checkFolders().size(), 1U);  // kept until the next discard
}

TEST_F(AudioCheckTest, ACheckIsRefusedWhileARecordingOrProcessingRunsOrAnotherCheckRuns) {
    start();
    loop.advance(8);
    const std::optional<CaptureDiagnosticReport> before = check.report.get();
    busy = true;
    // The refused run returns without touching the last result, so the earlier report is still the
    // one shown.
    start();
    EXPECT_FALSE(check.running.get());
    EXPECT_EQ(check.report.get(), before);
    busy = false;
    start();
    start();  // a second run while the first counts is ignored
    loop.advance(8);
    // Two complete checks of nine snapshots each. The refused run and the second start added none,
    // as both would have raised this total.
    EXPECT_EQ(script.snapshots, 18);
    // A new check replaces the folder of the one before, so repeated checks do not pile up
    // recordings.
    EXPECT_EQ(checkFolders().size(), 1U);
}

// What decides is the lock on a folder, not its age. The first folder's lock ends with its block
// while the folder stays on disk; the second is still held by check, so clean-up by another
// AudioCheck removes just one.
TEST_F(AudioCheckTest, LeftoverCheckFoldersOfEarlierRunsGoAtLaunchButNotTheOneOfACheckThatLives) {
    {
        // A run that ended without discarding its check, as after a crash: its lock went with it.
        const AudioCheckFolder::Folder ended = AudioCheckFolder::create(disk, temporary.path()).value();
    }
    start();
    loop.advance(8);  // a check that is never discarded, held by a run that goes on
    ASSERT_EQ(checkFolders().size(), 2U);
    AudioCheck next(services(), std::nullopt);
    EXPECT_EQ(next.removeLeftovers(), 1);
    EXPECT_EQ(checkFolders().size(), 1U);
    ASSERT_TRUE(check.report.get());
    // The count alone could not tell which folder survived, so the reported file has to lie in the
    // one that is left.
    EXPECT_TRUE(check.report.get()->tracks[0].file &&
                check.report.get()->tracks[0].file->parent_path() == checkFolders()[0]);
}

// Unlike discard, this removes the folder at once, even in the middle of a check, since at quit no
// further tick may come.
TEST_F(AudioCheckTest, AtQuitTheRecordingsGoEvenWhileTheCheckRunsOrIsKept) {
    start();
    loop.advance(8);  // a kept check
    ASSERT_EQ(checkFolders().size(), 1U);
    check.removeRecordings();
    EXPECT_TRUE(checkFolders().empty());
    start();
    loop.advance(3);  // a check still running
    ASSERT_TRUE(check.running.get());
    ASSERT_EQ(checkFolders().size(), 1U);
    check.removeRecordings();
    EXPECT_TRUE(checkFolders().empty());
    // Lets the interrupted check reach its end with its folder already gone, which it has to cope
    // with.
    loop.advance(8);
}

TEST_F(AudioCheckTest, ATrackPlaysAsAToggleSwitchesSourcesAndEndsAfterItsLength) {
    start();
    loop.advance(8);
    check.playTrack(Source::microphone);
    loop.runUntilIdle();
    EXPECT_EQ(check.playingSource.get(), Source::microphone);
    // A second call for the playing source stops it immediately, without a turn of the loop.
    // Starting does need one, hence the runUntilIdle after the other calls.
    check.playTrack(Source::microphone);
    EXPECT_FALSE(check.playingSource.get());
    EXPECT_EQ(player.playing, 0);

    check.playTrack(Source::microphone);
    loop.runUntilIdle();
    check.playTrack(Source::system);
    loop.runUntilIdle();
    EXPECT_EQ(check.playingSource.get(), Source::system);
    // The log counts players that are playing, so 1 shows that switching stopped the microphone
    // before the system track began.
    EXPECT_EQ(player.playing, 1);
    // The probe gives a length of 8.0 seconds. Playback is still on at 8.1 and over at 8.3, so the
    // end comes a little after the length and the last sound is not cut.
    loop.advance(8.1);
    EXPECT_EQ(check.playingSource.get(), Source::system);
    loop.advance(0.2);
    EXPECT_FALSE(check.playingSource.get());
    EXPECT_EQ(player.playing, 0);
}

// The load failure appears when the loop runs, not from playTrack itself. The message names the
// source, and playingSource must be empty again so that no track looks as if it were playing.
TEST_F(AudioCheckTest, ATrackThatCannotBePlayedNamesItsSourceAndTheReason) {
    start();
    loop.advance(8);
    player.loadFailure = AudioPlayerError{.kind = AudioPlayerError::Kind::unreadable};
    check.playTrack(Source::system);
    loop.runUntilIdle();
    ASSERT_TRUE(check.error.get());
    EXPECT_EQ(*check.error.get(), "Could not play the system test: " + player.loadFailure->message());
    EXPECT_FALSE(check.playingSource.get());
}

}  // namespace
}  // namespace nolt
