// A capture with the production sources against a private sound server
// (tests/support/services/sound-server.sh): the microphone is "room.monitor" (the default
// input), the speakers are the default output, and paplay plays what each should hear.
// ServerGoesAway ends its server, so it runs on a server of its own.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "../../../platform/audio/SoundTools.h"
#include "app/capture/AudioCapture.h"
#include "app/capture/CaptureQueue.h"
#include "app/capture/CaptureSources.h"
#include "app/capture/MicrophoneSource.h"
#include "app/capture/SystemAudioPermissionProbe.h"
#include "core/base/SystemClock.h"
#include "core/capture/RecordedAudioLevel.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/PosixFileSystem.h"
#include "platform/audio/PulseAudioSystem.h"
#include "segments/ADTSSegmentWriter.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;
using Mic = CapturePlan::Microphone;

// The log's lines as they come, waited for by event name.
class WaitingMirror final : public DiagnosticMirror {
public:
    // Takes a copy of the text, since a string_view may point at storage that does not outlast the
    // call. The lock is needed because lines arrive on the log's thread while the test's thread
    // counts them.
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view line) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
        arrived_.notify_all();
    }
    // Counts what has arrived so far without waiting. A line logged a moment ago may be missing,
    // so a test first waits for something logged later, or lets time pass, before it relies on an
    // exact number.
    std::size_t count(const std::string& event) {
        std::lock_guard lock(mutex_);
        return countLocked(event);
    }
    // Lines are kept for the whole test, so `atLeast` is a total since the fixture was built and
    // not a number of new lines. An event that came before the call satisfies it at once; false
    // means that 60 seconds passed without enough of them.
    bool waitFor(const std::string& event, std::size_t atLeast = 1) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(60), [&] { return countLocked(event) >= atLeast; });
    }
    // The first line of `event`, waited for as waitFor does: the log hands its lines over on a
    // thread of its own, so one logged just now may not be here yet. Empty if none came.
    std::string line(const std::string& event) {
        std::unique_lock lock(mutex_);
        // The result of the wait can be dropped: after a timeout the loop below finds no match and
        // the empty string is returned.
        arrived_.wait_for(lock, std::chrono::seconds(60), [&] { return countLocked(event) >= 1; });
        for (const std::string& line : lines_)
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) return line;
        return {};
    }

private:
    // The caller must hold `mutex_`, which is not recursive, so locking it here again from a
    // wait's condition would be an error. The search is for the log's compact JSON, with no space
    // after the colon, and the closing quote keeps an event name from matching a longer one that
    // begins with it.
    std::size_t countLocked(const std::string& event) const {
        return static_cast<std::size_t>(std::ranges::count_if(lines_, [&](const std::string& line) {
            return line.find("\"event\":\"" + event + "\"") != std::string::npos;
        }));
    }
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
};

// The system track as the live audio tap hands it over, mixed down to mono.
class SystemTrack {
public:
    // The tap holds a pointer to this object, so the capture has to be stopped before the track
    // goes out of scope. Call this before start(), or the first buffers are not heard.
    void listen(AudioCapture& capture) {
        capture.setLiveAudioTap([this](const CaptureBuffer& buffer, const Source& source, double, double) {
            // The same tap can be handed the microphone's buffers, which carry the test tones
            // played into the room. Letting them in would spoil the comparison of levels.
            if (source != Source::system) return;
            std::lock_guard lock(mutex_);
            const auto samples = buffer.samples.buffer(0);
            // Samples are interleaved left and right, so {0.2, 0.4, 0.6, 0.8} becomes {0.3, 0.7}.
            // Writing the bound as i + 1 < size drops an odd last sample and also holds for an
            // empty buffer, where size - 1 would wrap round to a huge number.
            for (std::size_t i = 0; i + 1 < samples.size(); i += 2) heard_.push_back((samples[i] + samples[i + 1]) / 2);
        });
    }
    // Returns a copy made under the lock, so the levels can be worked out without holding up the
    // thread that delivers the audio.
    std::vector<float> heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }

private:
    std::mutex mutex_;
    std::vector<float> heard_;
};

// One connection to the server, one log and one capture queue per test. Captures made by the same
// test share the log and the "meeting" folder, so event counts in `mirror` run across all of them.
class CaptureServer : public ::testing::Test {
protected:
    void SetUp() override {
        auto connected = PulseAudioSystem::connect();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, which is why make() can
        // dereference `system` without a check.
        ASSERT_TRUE(connected) << connected.error().message();
        system = std::move(*connected);
    }
    // Some tests move the defaults, and the server outlives them, so the defaults are put back
    // even after a test that failed or was skipped halfway. The exit codes are dropped because
    // pactl has nothing to talk to once a test has ended the server.
    void TearDown() override {
        run("pactl", {"set-default-sink", "speakers"});
        run("pactl", {"set-default-source", "room.monitor"});
    }

    // With no `callApp` the sources are told of no call application, and with no `microphone` they
    // are told of no chosen input, which leaves the default one. Both lambdas hold copies, so they
    // stay valid after this function returns.
    std::shared_ptr<AudioCapture> make(CapturePlan plan, std::optional<AudioApplication> callApp = std::nullopt,
                                       std::optional<std::string> microphone = std::nullopt) {
        return AudioCapture::make(
            {.directory = folder.path() / "meeting",
             .plan = plan,
             .sources = CaptureSources::production(
                 *system, log,
                 {.callApplication = [callApp] { return callApp; }, .microphone = [microphone] { return microphone; }}),
             .writers =
                 [](const Source& source, const std::filesystem::path& directory, const std::string& session) {
                     // Called with the source it is to write, so the two tracks get a writer and a
                     // file of their own in the same folder and session.
                     return std::make_unique<ADTSSegmentWriter>(
                         ADTSSegmentWriter::Options{.source = source, .directory = directory, .sessionID = session},
                         SegmentWriterEnvironment::system());
                 }},
            {.queue = queue, .clock = clock, .files = files, .log = log});
    }

    // Plays `file` into `sink` as this process, as the app's own player does: its stream
    // carries this process's id.
    static ChildProcess playAsThisProcess(const std::filesystem::path& file, const std::string& sink) {
        // The process id has to be given by hand because paplay runs as a child and would report
        // its own. Without the property its sound would count as that of another application, and
        // the tests that expect it to be left out would hear it.
        return ChildProcess::spawn(
                   {.program = "paplay",
                    .arguments = {"--latency-msec=50", "--device=" + sink, "--client-name=Nolt",
                                  "--property=application.process.id=" + std::to_string(getpid()), file.string()},
                    .captureErrorOutput = false})
            .value();
    }

    // Waits until the capture has `buffers` buffers of `source`.
    static bool waitForBuffers(AudioCapture& capture, const Source& source, std::int64_t buffers) {
        // At most 3000 rounds of 10 ms, so about 30 seconds before it gives up and returns false.
        // The health counts are totals since the start of the capture: to wait for new buffers,
        // take a snapshot first and ask for its count plus the number wanted.
        for (int i = 0; i < 3000; ++i) {
            const CaptureHealth health = capture.snapshot();
            // A source other than system is read as the microphone.
            if ((source == Source::system ? health.systemBuffers : health.microphoneBuffers) >= buffers) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TemporaryDirectory folder;
    SystemClock clock;
    PosixFileSystem files;
    // Declared before `log`, as are `files` and `clock`, because the log is built on all three.
    // Members are destroyed in reverse order, so the log ends while its mirror is still there to
    // take the last lines.
    WaitingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    // Null until SetUp has connected.
    std::unique_ptr<PulseAudioSystem> system;
    CaptureQueue queue{"app.nolt.Nolt.capture", clock, CaptureQueue::Priority::realtime};
};

TEST_F(CaptureServer, recordsTheMicrophoneAndTheSpeakersAsTwoTracks) {
    const auto voice = makeTone(folder.path(), "voice", 1000, 3.0);
    const auto call = makeTone(folder.path(), "call", 440, 3.0);
    // The microphone's tone is 1000 Hz and the call's 440 Hz. No call application is named, as the
    // output monitor records what the speakers play.
    auto capture = make({ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(false), true});
    // Started before the players, so that the tones are recorded from their beginning and the
    // files come close to the full 3 seconds.
    ASSERT_TRUE(capture->start());
    ChildProcess mic = play(voice, "room", "Voice");
    ChildProcess speakers = play(call, "speakers", "Call");
    ASSERT_TRUE(mic.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(speakers.wait(std::chrono::seconds(30)));
    // Read before stop(), while the capture still runs. It is the upper bound for the length of
    // the files below.
    const double recorded = capture->snapshot().snapshotAt.value() - capture->snapshot().startedAt;
    const std::vector<AudioArtifact> artifacts = capture->stop();

    // Fatal on purpose: the next lines index both elements, the microphone first and the system
    // track second.
    ASSERT_EQ(artifacts.size(), 2u);
    EXPECT_EQ(artifacts[0].source, Source::microphone);
    EXPECT_EQ(artifacts[1].source, Source::system);
    FFmpegAudioFileOpener opener(files);
    for (const AudioArtifact& artifact : artifacts) {
        const auto path = folder.path() / "meeting" / artifact.relativePath;
        const std::optional<double> seconds = ADTSSegmentWriter::duration({files, opener, clock}, path);
        ASSERT_TRUE(seconds) << artifact.relativePath;
        // The tone lasts 3 seconds and may lose up to half a second. The file may run at most half
        // a second longer than the capture did: with 3.4 seconds recorded, a length between 2.5
        // and 3.9 passes.
        EXPECT_GT(*seconds, 2.5) << artifact.relativePath;
        EXPECT_LT(*seconds, recorded + 0.5) << artifact.relativePath;
        const auto level = RecordedAudioLevel::measure(opener, path);
        // The result has two layers, whether the file could be measured and whether a level came
        // of it. Both must hold before the double dereference below.
        ASSERT_TRUE(level && *level) << artifact.relativePath;
        EXPECT_GT(**level, 0.05) << artifact.relativePath;
    }
    const CaptureHealth health = capture->snapshot();
    // The health report keeps its own names for the engines: a capture planned with outputMonitor
    // reports "screenCaptureKit", and one planned with applicationAudio reports "coreAudioTap".
    EXPECT_EQ(health.systemAudioEngine, "screenCaptureKit");
    EXPECT_GT(*health.maxMicrophoneLevel, 0.05);
    EXPECT_GT(*health.maxSystemLevel, 0.05);
    EXPECT_EQ(health.streamError, std::nullopt);
}

TEST_F(CaptureServer, theCallAppIsRecordedWithoutTheOtherApp) {
    const auto call = makeTone(folder.path(), "call", 440, 3.0);
    // The two applications play tones far apart, 440 and 3000 Hz, so that the level in each band
    // tells whose sound reached the track.
    const auto other = makeTone(folder.path(), "other", 3000, 3.0);
    auto capture = make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true},
                        AudioApplication{.applicationName = "Call"});
    SystemTrack track;
    track.listen(*capture);
    // Both applications are already playing when the capture starts, so it has to pick the call's
    // stream out of those that exist.
    ChildProcess caller = play(call, "speakers", "Call");
    ChildProcess music = play(other, "speakers", "Music");
    ASSERT_TRUE(capture->start());
    ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(music.wait(std::chrono::seconds(30)));
    capture->stop();
    const std::vector<float> heard = track.heard();
    // The players have a head start on the capture, so only 1 of the 3 seconds is asked for. The
    // check also keeps the ratio below from being judged on a track that is nearly silent.
    EXPECT_GT(loudSeconds(heard), 1.0);
    // A factor of ten leaves room for noise and for leakage between the bands: with 0.2 at 440 Hz,
    // the other tone must stay under 0.02.
    EXPECT_GT(bandLevel(heard, 440), 10 * bandLevel(heard, 3000));
    EXPECT_EQ(mirror.count("systemAudio.tap.start"), 1u);
    // The last result is static and belongs to no single capture, so it is read without one. It is
    // checked for presence before its verdict is used.
    ASSERT_TRUE(SystemAudioPermissionProbe::lastResult());
    EXPECT_EQ(SystemAudioPermissionProbe::lastResult()->verdict, SystemAudioPermissionProbe::Verdict::granted);
    EXPECT_NE(mirror.line("systemAudio.permissionProbe").find("\"result\":\"granted\""), std::string::npos);
}

TEST_F(CaptureServer, everyOtherAppIsRecordedWithoutTheRecordingProcesssOwnSound) {
    const auto call = makeTone(folder.path(), "call", 440, 3.0);
    const auto own = makeTone(folder.path(), "own", 3000, 3.0);
    // The call application is the one the app records with.
    ChildProcess caller = play(call, "speakers", "Call");
    // Starts before the capture, like the call, so both streams are there to choose from and only
    // the process id sets this one apart as the recorder's own.
    ChildProcess ownSound = playAsThisProcess(own, "speakers");
    // The first call gives the function that production code would be handed, the second asks it
    // for the application. Empty would mean that there is nothing to record, so it is checked
    // before use.
    const std::optional<AudioApplication> everyOther = CaptureSources::everyOtherApplication()();
    ASSERT_TRUE(everyOther);
    auto capture = make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true}, *everyOther);
    SystemTrack track;
    track.listen(*capture);
    ASSERT_TRUE(capture->start());
    ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(ownSound.wait(std::chrono::seconds(30)));
    capture->stop();
    const std::vector<float> heard = track.heard();
    EXPECT_GT(loudSeconds(heard), 1.0);
    EXPECT_GT(bandLevel(heard, 440), 10 * bandLevel(heard, 3000));
    // The snapshot can still be read after stop() and names the engine that was used.
    EXPECT_EQ(capture->snapshot().systemAudioEngine, "coreAudioTap");
}

// The call audio is what plays on the default output: a stream sent to another output (here the
// room, which only the microphone hears) stays out of the system track, whoever plays it.
TEST_F(CaptureServer, theCallAudioKeepsToTheDefaultOutput) {
    struct Case {
        std::string what;
        std::optional<AudioApplication> application;
        // The application name under which the 1000 Hz tone is played into the room.
        std::string roomPlayer;
    };
    // In the second case the same application plays on both outputs. Its name alone would let the
    // room's tone in, so the case passes only if the output is looked at as well.
    const std::vector<Case> cases{
        {"every other application", CaptureSources::everyOtherApplication()(), "Voice"},
        {"the call application", AudioApplication{.applicationName = "Call"}, "Call"},
    };
    const auto call = makeTone(folder.path(), "call", 440, 3.0);
    const auto room = makeTone(folder.path(), "room", 1000, 3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.application);
        // A new capture for each case, with its own track, so that the sound of the first case
        // cannot count for the second.
        auto capture =
            make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true}, c.application);
        SystemTrack track;
        track.listen(*capture);
        ChildProcess caller = play(call, "speakers", "Call");
        ChildProcess elsewhere = play(room, "room", c.roomPlayer);
        ASSERT_TRUE(capture->start());
        ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
        ASSERT_TRUE(elsewhere.wait(std::chrono::seconds(30)));
        capture->stop();
        const std::vector<float> heard = track.heard();
        const double callLevel = bandLevel(heard, 440);
        EXPECT_GT(loudSeconds(heard), 1.0);
        // If the room's tone leaked in, its level at 1000 Hz would come near that of the call.
        // Both numbers are printed, to show whether the call was too quiet or the room too loud.
        EXPECT_GT(callLevel, 10 * bandLevel(heard, 1000))
            << "call " << callLevel << ", room " << bandLevel(heard, 1000);
    }
}

TEST_F(CaptureServer, theStandardRecorderHearsEveryAppButTheRecordingProcess) {
    // On the speakers: a call (440 Hz) and this process's own playback (3000 Hz). Into the room,
    // another output that only the microphone hears: 1000 Hz.
    const auto call = makeTone(folder.path(), "call", 440, 3.0);
    const auto own = makeTone(folder.path(), "own", 3000, 3.0);
    const auto room = makeTone(folder.path(), "room", 1000, 3.0);
    // No application is named here: the recording process has to be left out by the output monitor
    // itself.
    auto capture = make({ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(false), true});
    SystemTrack track;
    track.listen(*capture);
    ASSERT_TRUE(capture->start());
    ChildProcess caller = play(call, "speakers", "Call");
    ChildProcess ownSound = playAsThisProcess(own, "speakers");
    ChildProcess voice = play(room, "room", "Voice");
    ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(ownSound.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(voice.wait(std::chrono::seconds(30)));
    capture->stop();
    const std::vector<float> heard = track.heard();
    const double callLevel = bandLevel(heard, 440);
    // Two seconds are asked for here, against one in the tests above, because this capture runs
    // before the players start and should miss little of the 3 seconds.
    EXPECT_GT(loudSeconds(heard), 2.0);
    EXPECT_GT(callLevel, 10 * bandLevel(heard, 3000)) << "call " << callLevel << ", own " << bandLevel(heard, 3000);
    EXPECT_GT(callLevel, 10 * bandLevel(heard, 1000)) << "call " << callLevel << ", room " << bandLevel(heard, 1000);
    EXPECT_EQ(capture->snapshot().systemAudioEngine, "screenCaptureKit");
}

TEST_F(CaptureServer, theCallAppsStreamEndingStallsAndItsReturnRecovers) {
    const auto call = makeTone(folder.path(), "call", 440, 1.0);
    auto capture = make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true},
                        AudioApplication{.applicationName = "Call"});
    // No stream of the call application exists yet, and the start must succeed all the same.
    ASSERT_TRUE(capture->start());
    {
        ChildProcess caller = play(call, "speakers", "Call");
        ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
    }
    // No more call audio: rebuilds after 0.2, 2 and 4 s, then the watchdog gives up.
    ASSERT_TRUE(mirror.waitFor("systemAudio.tap.gaveUp"));
    // The exact counts can be read now because giving up comes after the last rebuild. The three
    // delays add up to 6.2 seconds, well within the 60 that the wait allows.
    EXPECT_EQ(mirror.count("systemAudio.tap.stalled"), 3u);
    EXPECT_EQ(mirror.count("systemAudio.tap.rebuilt"), 3u);
    // The log line and the health snapshot reach the test by different ways, so the line may be
    // here before the issue shows. Polls for at most 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !capture->snapshot().systemAudioIssue; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(capture->snapshot().systemAudioIssue, TapStallWatchdog::notArrivingMessage());

    // The first second of call audio is already in this total, so the wait below asks for ten
    // buffers more than it.
    const std::int64_t before = capture->snapshot().systemBuffers;
    ChildProcess again = play(call, "speakers", "Call");
    // The watchdog has given up, yet a new stream of the same application must still bring the
    // system track back.
    ASSERT_TRUE(mirror.waitFor("systemAudio.tap.recovered"));
    ASSERT_TRUE(again.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(waitForBuffers(*capture, Source::system, before + 10));
    EXPECT_EQ(capture->snapshot().systemAudioIssue, std::nullopt);
    capture->stop();
    // Still three: the return of the call audio was not counted as a fourth rebuild.
    EXPECT_NE(mirror.line("systemAudio.tap.stop").find("\"rebuilds\":3"), std::string::npos);
}

TEST_F(CaptureServer, twoDefaultInputChangesWithinAFifthOfASecondRebuildOnce) {
    auto capture = make({ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(false), true});
    ASSERT_TRUE(capture->start());
    const auto changed = std::chrono::steady_clock::now();
    ASSERT_EQ(run("pactl", {"set-default-source", "speakers.monitor"}), 0);
    // Goes back to the input in use at the start. A restart is expected even so, because it
    // follows from the changes and not from a different input at the end.
    ASSERT_EQ(run("pactl", {"set-default-source", "room.monitor"}), 0);
    // The time covers both pactl runs, and 150 ms stays clear of the 200 ms within which changes
    // count as one. If it took longer, two restarts could be correct, so the test is skipped and
    // not failed.
    if (std::chrono::steady_clock::now() - changed > std::chrono::milliseconds(150))
        GTEST_SKIP() << "the machine was too busy to make both changes within a fifth of a second";
    ASSERT_TRUE(mirror.waitFor("microphone.engine.restarted"));
    // A second rebuild would have been due 0.2 s after the second change.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(mirror.count("microphone.engine.restarted"), 1u);
    EXPECT_NE(mirror.line("microphone.engine.restarted").find("\"reason\":\"inputDevice\""), std::string::npos);

    // Taken after the restart, so the ten further buffers must come from the rebuilt input.
    const std::int64_t before = capture->snapshot().microphoneBuffers;
    ChildProcess voice = play(makeTone(folder.path(), "voice", 1000, 1.0), "room", "Voice");
    ASSERT_TRUE(voice.wait(std::chrono::seconds(30)));
    EXPECT_TRUE(waitForBuffers(*capture, Source::microphone, before + 10));
    // Both tracks are returned although nothing was played on the speakers.
    EXPECT_EQ(capture->stop().size(), 2u);
}

TEST_F(CaptureServer, twoDefaultOutputChangesRebuildTheCallAudioOnce) {
    auto capture = make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true},
                        AudioApplication{.applicationName = "Call"});
    // The call has to play all through the changes. Without its audio the stall watchdog would
    // rebuild too, as the test of the ending stream shows, and the count of one would mean
    // nothing.
    ChildProcess caller = play(makeTone(folder.path(), "call", 440, 3.0), "speakers", "Call");
    ASSERT_TRUE(capture->start());
    const auto changed = std::chrono::steady_clock::now();
    ASSERT_EQ(run("pactl", {"set-default-sink", "room"}), 0);
    // The speakers must be the default again at the end, since the call plays there and the call
    // audio keeps to the default output.
    ASSERT_EQ(run("pactl", {"set-default-sink", "speakers"}), 0);
    if (std::chrono::steady_clock::now() - changed > std::chrono::milliseconds(150))
        GTEST_SKIP() << "the machine was too busy to make both changes within a fifth of a second";
    ASSERT_TRUE(mirror.waitFor("systemAudio.tap.rebuilt"));
    // The two changes, the 0.2 second delay and this second add up to roughly 1.4 of the tone's 3
    // seconds, so there is still call audio left for the buffers awaited below.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(mirror.count("systemAudio.tap.rebuilt"), 1u);
    EXPECT_NE(mirror.line("systemAudio.tap.rebuilt").find("\"reason\":\"outputDevice\""), std::string::npos);
    const std::int64_t before = capture->snapshot().systemBuffers;
    EXPECT_TRUE(waitForBuffers(*capture, Source::system, before + 10));  // the call is recorded again
    ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
    capture->stop();
}

TEST_F(CaptureServer, theChosenMicrophoneIsRecordedAndAGoneOneGivesWayToTheDefault) {
    struct Case {
        std::string chosen;
        std::string sink;  // where the sound the microphone should hear is played
    };
    // The chosen input of the first case is not the default, so hearing the speakers proves that
    // the choice was followed. The input of the second does not exist, and the sound played into
    // the room can only be heard through the default, "room.monitor".
    for (const Case& c : {Case{"speakers.monitor", "speakers"}, Case{"no-such-input", "room"}}) {
        SCOPED_TRACE(c.chosen);
        auto capture =
            make({ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(false), false}, std::nullopt, c.chosen);
        std::mutex mutex;
        std::vector<float> heard;
        // Takes the samples as they come, without mixing pairs down as SystemTrack does. The
        // lambda refers to locals of this loop round, so the capture is stopped before they are
        // read and go away.
        capture->setLiveAudioTap([&](const CaptureBuffer& buffer, const Source&, double, double) {
            std::lock_guard lock(mutex);
            const auto samples = buffer.samples.buffer(0);
            heard.insert(heard.end(), samples.begin(), samples.end());
        });
        ASSERT_TRUE(capture->start());
        ChildProcess voice = play(makeTone(folder.path(), "voice", 1000, 1.5), c.sink, "Voice");
        ASSERT_TRUE(voice.wait(std::chrono::seconds(30)));
        capture->stop();
        std::lock_guard lock(mutex);
        // A little over half of the 1.5 second tone has to be heard, which leaves room for the
        // time the player takes to start.
        EXPECT_GT(loudSeconds(heard), 0.8);
    }
}

TEST_F(CaptureServer, echoReductionLoadsItsModuleForTheRecordingOnly) {
    auto capture = make({ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(true), true});
    ASSERT_TRUE(capture->start());
    // Asked on a connection of its own, as pactl would, so that what is counted is the server's
    // state and not that of the capture's connection. A list the server could not give counts
    // as none found, and says why, instead of reading a value that is not there.
    const auto echoModules = [&]() -> std::ptrdiff_t {
        // ASSERT macros return without a value and cannot be used in a lambda that returns a
        // number, so a failure is recorded with ADD_FAILURE. The -1 that follows matches neither
        // the 1 nor the 0 expected below.
        auto observer = PulseAudioSystem::connect();
        if (!observer) {
            ADD_FAILURE() << "could not reach the server: " << observer.error().message();
            return -1;
        }
        const auto modules = (*observer)->modules();
        if (!modules) {
            ADD_FAILURE() << "the server listed no modules: " << modules.error().message();
            return -1;
        }
        // Counts by module name, so a second copy left loaded would show as 2.
        return std::ranges::count(*modules, std::string(MicrophoneSource::echoCancelModule), &AudioModule::name);
    };
    const CaptureHealth health = capture->snapshot();
    // The field is optional: both unset and false lead to the other branch. Either outcome is
    // accepted, since it depends on what the server can load, but the rest of the test holds for
    // both.
    if (health.echoReduction == true) {
        EXPECT_EQ(echoModules(), 1);
    } else {
        // The server could not cancel echo: said once, the plain input records.
        EXPECT_EQ(mirror.count("microphone.voiceProcessing.failed"), 1u);
    }
    ChildProcess voice = play(makeTone(folder.path(), "voice", 1000, 1.0), "room", "Voice");
    ASSERT_TRUE(voice.wait(std::chrono::seconds(30)));
    // Counted from the start of the capture, so no earlier snapshot is needed.
    EXPECT_TRUE(waitForBuffers(*capture, Source::microphone, 10));
    capture->stop();
    // Stopping must unload the module. Where it could not be loaded, this checks that the failed
    // attempt left nothing behind.
    EXPECT_EQ(echoModules(), 0);
}

TEST_F(CaptureServer, ServerGoesAwayDuringAndBeforeARecording) {
    auto capture = make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true},
                        AudioApplication{.applicationName = "Call"});
    ASSERT_TRUE(capture->start());
    // Ends the server in the middle of the recording. The capture is not told by the test: it has
    // to notice that audio no longer arrives.
    ASSERT_EQ(run("pactl", {"exit"}), 0);
    ASSERT_TRUE(mirror.waitFor("systemAudio.tap.stalled"));
    // Must return although the server that its streams belonged to is gone.
    capture->stop();

    // With the server gone, every fallback fails, each saying why.
    auto next = make({ResolvedSystemAudioEngine::applicationAudio, Mic::audioEngine(false), true},
                     AudioApplication{.applicationName = "Call"});
    auto started = next->start();
    // Fatal, because the error is read next and is there only if the start failed.
    ASSERT_FALSE(started);
    const std::string noServer = AudioError{AudioError::Kind::noServer, {}}.message();
    // The text follows the order of the attempts: the microphone, then the application's audio,
    // then the recorder of the whole output. The microphone's reason is taken from AudioError, so
    // it follows that wording, while the rest is spelled out here.
    EXPECT_EQ(describe(started.error()),
              "The microphone could not record: " + noServer +
                  " System audio could not start either: no sound server (PulseAudio or PipeWire) is running, and "
                  "the sound server offers no output for Nolt to record either.");
    EXPECT_NE(mirror.line("systemAudio.microphoneOnly").find("\"kind\":\"unsupportedSystem\""), std::string::npos);
    EXPECT_EQ(SystemAudioPermissionProbe::lastResult()->verdict, SystemAudioPermissionProbe::Verdict::noCallbacks);
    EXPECT_NE(mirror.line("systemAudio.microphoneOnly").find("\"reason\":\"standardNotPermitted\""), std::string::npos);
}

}  // namespace
}  // namespace nolt::test
