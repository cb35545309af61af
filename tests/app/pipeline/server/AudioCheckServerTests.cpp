// The audio check as the app runs it (the production capture through its check session, the
// check's private folder, the test files decoded for their levels) against a private sound
// server, PulseAudio (tests/support/services/sound-server.sh) or PipeWire's pipewire-pulse
// (pipewire-server.sh): the microphone is "room.monitor", the output "speakers". Speech plays
// into the room and a tone into the speakers during the eight seconds, which pass in real time
// while the check's one-second ticks follow on virtual time.
#include <gtest/gtest.h>

#include <thread>

#include "../../../platform/audio/SoundTools.h"
#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/MemoryDefaults.h"
#include "app/pipeline/AudioCheck.h"
#include "app/pipeline/CaptureCheckSession.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "app/pipeline/ProductionCapture.h"
#include "core/async/ManualLoop.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "platform/audio/PulseAudioSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;
using Finding = CaptureDiagnosticTrack::Finding;

// The capture's log lines go nowhere: the findings are what the tests read.
class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class AudioCheckServer : public ::testing::Test {
protected:
    void SetUp() override {
        auto connected = PulseAudioSystem::connect();
        // The connection is dereferenced on the next line, so a failure has to end the set-up
        // here.
        ASSERT_TRUE(connected) << connected.error().message();
        system = std::move(*connected);
        // The factory is given the fixture's system, log, files, opener and clock, so the
        // connection has to be in place before it is made.
        captures = ProductionCapture::factory(*system, log, files, opener, clock,
                                              {.callApplication = [] { return std::optional<AudioApplication>(); }},
                                              std::string("check-test"));
        speech = folder.path() / "speech.wav";
        ASSERT_EQ(run("espeak-ng", {"-w", speech.string(),
                                    "This is the audio check. I am talking into the microphone of this computer, and "
                                    "I keep talking until the eight seconds of the check have passed."}),
                  0);
        tone = makeTone(folder.path(), "call", 440, 10.0);
        check = std::make_unique<AudioCheck>(services(), std::nullopt);
    }
    // One test moves the default output to "room". The server outlives the test, so the default is
    // put back after each one, including those that failed.
    void TearDown() override { run("pactl", {"set-default-sink", "speakers"}); }

    // The callbacks reach the fixture through `this` and run during the check, not here. The
    // scratch folder is given as the temporary place, which is why the tests look for the check's
    // own folder directly inside it.
    AudioCheck::Services services() {
        return {.loop = loop,
                .files = files,
                .defaults = defaults,
                .clock = loop.clock(),
                .temporary = folder.path(),
                .busy = [] { return false; },
                .refreshRoute = [this] { return system->route(); },
                .makeSession = [this](const std::filesystem::path& directory) -> std::unique_ptr<AudioCheckSession> {
                    // Each check gets a new capture that writes into the directory the check hands
                    // over. The plan records the system's sound from the output's monitor.
                    return std::make_unique<CaptureCheckSession>(
                        captures({.directory = directory,
                                  .meetingID = UUID(),
                                  .deviceID = "test",
                                  .plan = CapturePlan::initial(ResolvedSystemAudioEngine::outputMonitor, false)}),
                        workers);
                },
                .makePlayer = [this] { return std::make_unique<FakeAudioPlayer>(player); },
                .probe = AudioCheckTrackProbe::decoding(opener),
                .fingerprint = [] { return std::optional<std::string>(std::string(64, 'a')); }};
    }

    // Runs one check to its verdict, playing `room` into the microphone and `speakers` into
    // the output while it listens; `duringCheck` runs after the third second.
    void runCheck(const std::optional<std::filesystem::path>& room,
                  const std::optional<std::filesystem::path>& speakers, const std::function<void()>& duringCheck = {}) {
        TaskScope scope(loop);
        scope.spawn(check->run());
        // Waits until the check runs and has a timer pending on the virtual loop. Sound started
        // earlier would be partly spent before the check listens, and there would be no tick for
        // the time to advance to.
        ASSERT_TRUE(loop.runUntil([&] { return check->running.get() && loop.pendingTimers() > 0; }, 30));
        // Left empty for a sound that was not asked for, so that side stays silent.
        std::optional<ChildProcess> voice, call;
        if (room) voice.emplace(play(*room, "room", "Voice"));
        if (speakers) call.emplace(play(*speakers, "speakers", "Call"));
        // Also ends when the check stops by itself, so a failed start does not cost the full eight
        // seconds.
        for (int second = 1; check->running.get() && second <= AudioCheck::checkSeconds; ++second) {
            // The real second has to pass before the virtual one. Advancing first would run
            // through the ticks with hardly any sound recorded.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // Runs before the third tick is delivered, while the check still has ticks to come.
            if (second == 3 && duringCheck) duringCheck();
            loop.advance(1.0);
            loop.runUntilIdle();
        }
        // The last tick need not bring the verdict at once, so the loop goes on running, without
        // further virtual time, until the check is done.
        ASSERT_TRUE(loop.runUntil([&] { return !check->running.get(); }, 30));
        // The speech or tone may last longer than the check; stopping both keeps them out of the
        // next test's recording.
        for (std::optional<ChildProcess>* playing : {&voice, &call}) {
            if (*playing) (*playing)->terminate(std::chrono::seconds(2));
        }
    }

    // Members are destroyed in reverse order. The folder goes last, after all that writes into it,
    // and the check goes first, while the loop, the workers and the connection it uses are still
    // there.
    TemporaryDirectory folder;
    SystemClock clock;
    PosixFileSystem files;
    QuietMirror mirror;
    // Takes the files, clock and mirror declared above, so it must stay below them.
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    FFmpegAudioFileOpener opener{files};
    ThreadPool workers{2, "test.check"};
    ManualLoop loop;
    MemoryDefaults defaults;
    PlayerLog player;
    std::unique_ptr<PulseAudioSystem> system;
    AppModel::CaptureFactory captures;
    std::filesystem::path speech;
    std::filesystem::path tone;
    std::unique_ptr<AudioCheck> check;
};

TEST_F(AudioCheckServer, SpeechAndATonePassBothTracksAndLeaveAReceipt) {
    runCheck(speech, tone);
    const std::optional<CaptureDiagnosticReport>& report = check->report.get();
    // When there is no report, the check's own error is printed as the reason.
    ASSERT_TRUE(report) << check->error.get().value_or("");
    ASSERT_EQ(report->tracks.size(), 2u);
    for (const CaptureDiagnosticTrack& track : report->tracks) {
        // A level of -1 in the failure message means the track had none.
        EXPECT_EQ(track.finding(), Finding::signal) << track.source.rawValue << " " << track.maxLevel.value_or(-1);
        ASSERT_TRUE(track.file);
        EXPECT_EQ(track.file->parent_path().parent_path(), folder.path());  // inside the private check folder
    }
    EXPECT_TRUE(report->passed());
    ASSERT_TRUE(check->receipt.get());
    // The receipt is also written to the defaults, not only shown by the check.
    EXPECT_TRUE(defaults.values.contains(std::string(AudioCheckReceipt::defaultsKey)));
    // Copied before discard(), because `report` refers to the check's own value, which need not
    // outlast it.
    const std::filesystem::path checkFolder = report->tracks[0].file->parent_path();
    // The mask leaves out the file type and compares all permission bits: the owner has full
    // access, and the group and others have none.
    EXPECT_EQ(std::filesystem::status(checkFolder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    check->discard();
    EXPECT_FALSE(std::filesystem::exists(checkFolder));
}

TEST_F(AudioCheckServer, SilenceOnTheOutputGivesTheSilentSystemFinding) {
    // Nothing plays into the speakers, so their monitor delivers silence. The track must still be
    // there and be judged silent, which is not the same as a missing track.
    runCheck(speech, std::nullopt);
    const std::optional<CaptureDiagnosticReport>& report = check->report.get();
    ASSERT_TRUE(report) << check->error.get().value_or("");
    ASSERT_TRUE(report->track(Source::microphone));
    EXPECT_EQ(report->track(Source::microphone)->finding(), Finding::signal);
    ASSERT_TRUE(report->track(Source::system));
    EXPECT_EQ(report->track(Source::system)->finding(), Finding::silent);
    EXPECT_FALSE(report->passed());
    // The microphone's result stands on its own, but one good track is not enough for a receipt.
    EXPECT_TRUE(report->microphonePassed());
    EXPECT_FALSE(check->receipt.get());
}

TEST_F(AudioCheckServer, ADefaultOutputChangedDuringTheCheckFailsIt) {
    // The sounds are those of the passing test, so the moved default is the only difference, and
    // it is enough to withhold the receipt.
    runCheck(speech, tone, [] { run("pactl", {"set-default-sink", "room"}); });
    const std::optional<CaptureDiagnosticReport>& report = check->report.get();
    ASSERT_TRUE(report) << check->error.get().value_or("");
    EXPECT_TRUE(report->routeChangedDuringCheck);
    EXPECT_FALSE(report->passed());
    EXPECT_FALSE(check->receipt.get());
}

}  // namespace
}  // namespace nolt::test
