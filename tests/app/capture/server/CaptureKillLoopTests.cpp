// A capture killed at random points: a child process records the microphone ("room.monitor")
// and the speakers with the production sources against the private sound server while
// players feed both, and the test kills it with SIGKILL after a random time. Launch recovery
// then has to attach what survived of each track, losing no more than the last second: ADTS
// segments reach the file frame by frame, fragmented M4A files a fragment at a time.
//
// The child is this program itself, started with NOLT_KILL_CHILD_FOLDER and
// NOLT_KILL_CHILD_WRITER set and only its child test selected. It says after every buffer
// that reached its writer how much of that source its timeline covers, so the test knows
// what was written up to the kill. The kill points come from a seed printed at the start (NOLT_KILL_LOOP_SEED
// replays one); a few children run at once, each in a folder of its own. Other children stop
// their capture and are killed as soon as they say so, before any meeting could record the run:
// recovery then has to give the run its record from the journal, with both tracks whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "../../../platform/audio/SoundTools.h"
#include "app/capture/AudioCapture.h"
#include "app/capture/CaptureQueue.h"
#include "app/capture/CaptureSources.h"
#include "core/base/SystemClock.h"
#include "core/capture/CaptureReceipt.h"
#include "core/capture/CaptureRecovery.h"
#include "core/capture/LaunchRecovery.h"
#include "core/diagnostics/SyslogMirror.h"
#include "core/files/PosixFileSystem.h"
#include "platform/audio/PulseAudioSystem.h"
#include "segments/ADTSSegmentWriter.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/FragmentedM4AWriter.h"
#include "support/TestSupport.h"
#include "support/crash/CrashRun.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using Source = AudioArtifact::Source;
using namespace std::chrono_literals;

constexpr const char* kFolderVariable = "NOLT_KILL_CHILD_FOLDER";
constexpr const char* kWriterVariable = "NOLT_KILL_CHILD_WRITER";
constexpr const char* kSeedVariable = "NOLT_KILL_LOOP_SEED";
// Set: the child stops its capture after this many milliseconds, says "stopped" and waits.
constexpr const char* kStopVariable = "NOLT_KILL_CHILD_STOP_MS";
constexpr int kStoppedRuns = 3;
constexpr int kKills = 20;
constexpr int kRunsAtOnce = 5;
// A child that was never killed stops by itself after this long.
constexpr auto kLongestRun = 60s;
// Decoded AAC keeps the encoder's priming, and a fragmented file's silence fill may round up.
constexpr double kDecodingSlack = 0.1;

// The segment files one child writes, and how much of a track a kill may take.
struct WriterCase {
    const char* name;
    double mostLost;
    // Kills come this long after the capture started, at most.
    std::chrono::milliseconds latestKill;
};

const WriterCase kWriterCases[] = {
    {"adts", 1.0, 3000ms},
    {"m4a", 1.0, 9000ms},
};

void say(const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

AudioCapture::WriterFactory writersNamed(const std::string& name) {
    if (name == "m4a") {
        return [](const Source& source, const fs::path& directory,
                  const std::string& session) -> std::unique_ptr<SegmentWriter> {
            return std::make_unique<FragmentedM4AWriter>(source, directory, session,
                                                         SegmentWriterEnvironment::system());
        };
    }
    // The capture journals the names of the files its writers open; a writer converting its
    // closed segments would rename them behind the journal's back, so they stay as written.
    return [](const Source& source, const fs::path& directory,
              const std::string& session) -> std::unique_ptr<SegmentWriter> {
        return std::make_unique<ADTSSegmentWriter>(
            ADTSSegmentWriter::Options{
                .source = source, .directory = directory, .sessionID = session, .convertsToM4A = false},
            SegmentWriterEnvironment::system());
    };
}

// The child: a capture of both tracks that reports every buffer its writers took.
TEST(CaptureKillChild, RecordsUntilKilled) {
    const char* folder = std::getenv(kFolderVariable);
    const char* writers = std::getenv(kWriterVariable);
    if (!folder || !writers) GTEST_SKIP() << "the kill loop's capture process";
    auto connected = PulseAudioSystem::connect();
    ASSERT_TRUE(connected) << connected.error().message();
    SystemClock clock;
    PosixFileSystem files;
    SyslogMirror mirror("app.nolt.Nolt");
    DiagnosticLog log{DiagnosticLog::Settings{.mirrorToUnifiedLog = false}, files, clock, mirror};
    CaptureQueue queue{"app.nolt.Nolt.capture", clock, CaptureQueue::Priority::realtime};
    auto capture = AudioCapture::make(
        {.directory = folder,
         .plan = {ResolvedSystemAudioEngine::outputMonitor, CapturePlan::Microphone::audioEngine(false), true},
         .sources = CaptureSources::production(**connected, log,
                                               {.callApplication = [] { return std::optional<AudioApplication>(); }}),
         .writers = writersNamed(writers)},
        {.queue = queue, .clock = clock, .files = files, .log = log});
    // What the run's timeline holds of the source so far: the measure recovery gives back,
    // which counts audio placed twice (a source's clock stepping back) once.
    AudioCapture* running = capture.get();
    capture->setLiveAudioTap([running](const CaptureBuffer&, const Source& source, double, double duration) {
        const double covered = running->snapshot().timeline.recordedSeconds(source);
        say(fmt::format("written {} {} {}", source.rawValue, covered, duration));
    });
    ASSERT_TRUE(capture->start());
    say("recording");
    if (const char* stopAfter = std::getenv(kStopVariable)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoll(stopAfter)));
        capture->stop();
        say("stopped");
        // The kill comes now, where the app would save the run into its meeting.
        std::this_thread::sleep_for(kLongestRun);
        return;
    }
    std::this_thread::sleep_for(kLongestRun);
    capture->stop();
    say("done");
}

// What a child had written of each source when it died, at most.
struct Written {
    std::map<std::string, double> seconds;
    bool recording = false;
    bool finished = false;
};

Written writtenBy(const CrashRun& run) {
    Written written;
    std::map<std::string, double> lastBuffer;
    for (const std::string& line : run.lines) {
        if (line == "recording") written.recording = true;
        if (line == "done") written.finished = true;
        char source[32] = {};
        double total = 0, duration = 0;
        if (std::sscanf(line.c_str(), "written %31s %lf %lf", source, &total, &duration) == 3) {
            written.seconds[source] = total;
            lastBuffer[source] = duration;
        }
    }
    // The buffer a source was writing when the child died may have reached its file as well.
    if (!written.finished) {
        for (auto& [source, seconds] : written.seconds) seconds += lastBuffer[source];
    }
    return written;
}

std::uint32_t loopSeed() {
    if (const char* chosen = std::getenv(kSeedVariable)) return static_cast<std::uint32_t>(std::stoul(chosen));
    return static_cast<std::uint32_t>(std::random_device{}());
}

class CaptureKillLoop : public ::testing::TestWithParam<WriterCase> {
protected:
    static void SetUpTestSuite() {
        sounds = new TemporaryDirectory();
        // Long enough for every run of both cases; the players end with the program.
        const double seconds = 150;
        players = new std::vector<ChildProcess>();
        players->push_back(play(makeTone(sounds->path(), "voice", 1000, seconds), "room", "Voice"));
        players->push_back(play(makeTone(sounds->path(), "call", 440, seconds), "speakers", "Call"));
    }
    static void TearDownTestSuite() {
        delete players;
        delete sounds;
    }

    static inline TemporaryDirectory* sounds = nullptr;
    static inline std::vector<ChildProcess>* players = nullptr;
};

TEST_P(CaptureKillLoop, recoveryAttachesEachTrackUpToTheLastSecondsTheWriterHolds) {
    const WriterCase& writer = GetParam();
    const std::uint32_t seed = loopSeed();
    std::cout << "kill loop (" << writer.name << ") seed " << seed << " (" << kSeedVariable << " replays it)\n";
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> killPoint(200, writer.latestKill.count());
    std::vector<std::chrono::milliseconds> killPoints(kKills);
    for (auto& point : killPoints) point = std::chrono::milliseconds(killPoint(random));

    std::mutex tally;
    std::map<std::string, double> worstLoss;
    std::atomic<int> attached = 0;
    CrashRun::forEach(kKills, kRunsAtOnce, [&](int index) {
        const std::chrono::milliseconds killAfter = killPoints[static_cast<std::size_t>(index)];
        SCOPED_TRACE(fmt::format("run {} killed {} ms after the start", index, killAfter.count()));
        const TemporaryDirectory folder;
        const CrashRun run = CrashRun::run("CaptureKillChild.RecordsUntilKilled",
                                           {std::string(kFolderVariable) + "=" + folder.path().string(),
                                            std::string(kWriterVariable) + "=" + writer.name},
                                           [&](const std::string& line) -> std::optional<std::chrono::milliseconds> {
                                               if (line == "recording") return killAfter;
                                               return std::nullopt;
                                           });
        const Written written = writtenBy(run);
        ASSERT_TRUE(written.recording);
        ASSERT_TRUE(run.killed);
        ASSERT_FALSE(written.finished);

        PosixFileSystem files;
        FFmpegAudioFileOpener audio(files);
        const LaunchRecovery::Result result = CrashRun::recoverMeeting(folder.path(), files, audio);
        // No buffer reached a writer: nothing was written that could be lost.
        if (written.seconds.empty()) return;
        ASSERT_EQ(result.meeting.captureRuns.size(), 1u);
        const CaptureRunSummary& summary = result.meeting.captureRuns[0];
        ASSERT_TRUE(summary.timeline && summary.timeline->interruption);
        EXPECT_EQ(CaptureReceipt(summary).status, CaptureReceipt::Status::interrupted);

        std::map<std::string, double> listed;
        for (const AudioArtifact& artifact : result.meeting.audio) {
            const std::optional<double> decoded =
                CaptureRecovery::decodableSeconds(audio, folder / artifact.relativePath);
            ASSERT_TRUE(decoded.has_value()) << artifact.relativePath;
            listed[artifact.source.rawValue] += *decoded;
        }
        for (const Source& source : {Source::microphone, Source::system}) {
            const double wrote = written.seconds.contains(source.rawValue) ? written.seconds.at(source.rawValue) : 0;
            const double recovered = summary.timeline->interruption->recoveredSeconds.at(source.rawValue);
            const double lost = wrote - recovered;
            EXPECT_LE(lost, writer.mostLost)
                << source.rawValue << ": wrote " << wrote << " s, recovered " << recovered << " s";
            EXPECT_LE(recovered, wrote + kDecodingSlack) << source.rawValue;
            if (recovered > 0) {
                EXPECT_GT(listed[source.rawValue], 0) << source.rawValue << " recovered but not attached";
                ++attached;
            }
            std::lock_guard lock(tally);
            worstLoss[source.rawValue] = std::max(worstLoss[source.rawValue], lost);
        }
    });
    // Some runs lived long enough to leave audio behind.
    EXPECT_GT(attached, 0);
    std::cout << "kill loop (" << writer.name << "): " << kKills << " kills, worst loss microphone "
              << worstLoss["microphone"] << " s, system " << worstLoss["system"] << " s, " << attached
              << " tracks attached\n";
}

TEST_P(CaptureKillLoop, aKillRightAfterStopKeepsTheRunAndBothTracks) {
    const WriterCase& writer = GetParam();
    CrashRun::forEach(kStoppedRuns, kStoppedRuns, [&](int index) {
        const std::chrono::milliseconds stopAfter = 3000ms + 500ms * index;
        SCOPED_TRACE(fmt::format("run {} stopped {} ms after the start", index, stopAfter.count()));
        const TemporaryDirectory folder;
        const CrashRun run = CrashRun::run("CaptureKillChild.RecordsUntilKilled",
                                           {std::string(kFolderVariable) + "=" + folder.path().string(),
                                            std::string(kWriterVariable) + "=" + writer.name,
                                            std::string(kStopVariable) + "=" + std::to_string(stopAfter.count())},
                                           [&](const std::string& line) -> std::optional<std::chrono::milliseconds> {
                                               if (line == "stopped") return 0ms;
                                               return std::nullopt;
                                           });
        ASSERT_TRUE(run.killed);
        ASSERT_TRUE(std::find(run.lines.begin(), run.lines.end(), "stopped") != run.lines.end());

        PosixFileSystem files;
        FFmpegAudioFileOpener audio(files);
        const LaunchRecovery::Result result = CrashRun::recoverMeeting(folder.path(), files, audio);
        ASSERT_EQ(result.meeting.captureRuns.size(), 1u);
        const CaptureRunSummary& summary = result.meeting.captureRuns[0];
        ASSERT_TRUE(summary.timeline.has_value());
        EXPECT_FALSE(summary.timeline->interruption.has_value()) << "the run stopped before the kill";
        EXPECT_GE(summary.microphoneFiles, 1);
        EXPECT_GE(summary.systemFiles, 1);
        std::map<std::string, double> listed;
        for (const AudioArtifact& artifact : result.meeting.audio) {
            const std::optional<double> decoded =
                CaptureRecovery::decodableSeconds(audio, folder / artifact.relativePath);
            ASSERT_TRUE(decoded.has_value()) << artifact.relativePath;
            listed[artifact.source.rawValue] += *decoded;
        }
        // A stopped run's files are finished: the kill after the stop takes nothing of either track.
        const Written written = writtenBy(run);
        for (const Source& source : {Source::microphone, Source::system}) {
            const double wrote = written.seconds.contains(source.rawValue) ? written.seconds.at(source.rawValue) : 0;
            EXPECT_GT(listed[source.rawValue], 0) << source.rawValue;
            EXPECT_NEAR(summary.timeline->recordedSeconds(source), wrote, kDecodingSlack) << source.rawValue;
            EXPECT_NEAR(listed[source.rawValue], wrote, kDecodingSlack) << source.rawValue << " decoded";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Writers, CaptureKillLoop, ::testing::ValuesIn(kWriterCases),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nolt::test
