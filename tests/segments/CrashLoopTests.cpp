// A recording process killed at random points: a writer process records real speech through
// the segment writer and the journal, this test kills it with SIGKILL after a random number of
// buffers, and launch recovery then has to list the audio that was saved, tell in the receipt
// what was lost, and lose at most the last second.
//
// The writer hands its buffers at the pace a capture delivers them. The journal writes and
// syncs in real time, on its own queue: a writer running many times faster than real time
// would see an ordinary few milliseconds of journal latency (a segment's opening line not yet
// written when the kill came) as seconds of audio lost.
//
// The writer is this test program itself, started with NOLT_CRASH_WRITER_FOLDER set and only
// its writer test selected; a few writers run at once, each in a folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "AudioFixtures.h"
#include "core/base/SystemClock.h"
#include "core/base/UUID.h"
#include "core/capture/CaptureJournal.h"
#include "core/capture/CaptureReceipt.h"
#include "core/capture/LaunchRecovery.h"
#include "core/files/PosixFileSystem.h"
#include "segments/ADTSSegmentWriter.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/TestSupport.h"
#include "support/crash/CrashRun.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kFolderVariable = "NOLT_CRASH_WRITER_FOLDER";
constexpr const char* kSessionVariable = "NOLT_CRASH_WRITER_SESSION";
// Seconds of speech each run records, in 20 ms buffers, into one-second segments.
constexpr double kRunSeconds = 3.0;
constexpr double kBufferSeconds = 0.02;
constexpr double kSegmentSeconds = 1.0;
constexpr int kRuns = 20;
constexpr int kRunsAtOnce = 4;
constexpr double kMostLost = 1.0;
constexpr std::uint32_t kSeed = 20261101;

void say(const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

// The writer: a run of the capture's journal and the microphone's segment writer over speech.
TEST(SegmentCrashWriter, RecordsUntilKilled) {
    const char* folder = std::getenv(kFolderVariable);
    const char* session = std::getenv(kSessionVariable);
    if (!folder || !session) GTEST_SKIP() << "the crash loop's writer process";
    const test::Samples speech = test::decodeAll(test::speechWave());
    ASSERT_GT(speech.frames(), 0);

    PosixFileSystem files;
    SystemClock clock;
    const Timestamp started = clock.now();
    auto journal = std::make_shared<CaptureJournal>(files, clock, folder);
    CaptureJournalEntry start{
        .kind = CaptureJournalEntry::Kind::sessionStart, .session = session, .t = 0, .wallClock = started};
    start.deviceID = "crash-writer";
    start.sources = std::vector<std::string>{"microphone"};
    journal->append(start, true, true);
    journal->flush();

    ADTSSegmentWriter writer({.source = AudioArtifact::Source::microphone,
                              .directory = folder,
                              .sessionID = session,
                              .segmentSeconds = kSegmentSeconds,
                              .journal = journal,
                              .sessionStartedAt = started},
                             SegmentWriterEnvironment::system());
    const auto frames = static_cast<std::int64_t>(speech.sampleRate * kBufferSeconds);
    std::int64_t position = 0;
    std::int64_t buffers = 0;
    double nextHeartbeat = CaptureJournal::heartbeatSeconds;
    const auto begun = std::chrono::steady_clock::now();
    for (double seconds = 0; seconds + kBufferSeconds <= kRunSeconds + 1e-9;) {
        // Each buffer arrives once its audio has been heard, as from a capture.
        std::this_thread::sleep_until(begun + std::chrono::duration<double>(seconds + kBufferSeconds));
        PCMBuffer buffer(speech.sampleRate, 1, frames);
        for (std::int64_t index = 0; index < frames; ++index) {
            buffer.buffer(0)[static_cast<std::size_t>(index)] = speech.planes[0][static_cast<std::size_t>(position)];
            position = (position + 1) % speech.frames();
        }
        ASSERT_TRUE(writer.append(buffer, started + seconds)) << writer.failureReason().value_or("");
        seconds += kBufferSeconds;
        ++buffers;
        if (seconds >= nextHeartbeat) {
            CaptureJournalEntry beat{.kind = CaptureJournalEntry::Kind::heartbeat,
                                     .session = session,
                                     .t = seconds,
                                     .wallClock = started + seconds};
            beat.buffers = CaptureJournalEntry::CountsBySource{{"microphone", buffers}};
            std::vector<fs::path> open;
            if (std::optional<fs::path> current = writer.currentURL()) open.push_back(*current);
            journal->append(beat, true, false, open);
            nextHeartbeat += CaptureJournal::heartbeatSeconds;
        }
        say(fmt::format("appended {}", seconds));
    }
    writer.finish();
    CaptureJournalEntry stop{.kind = CaptureJournalEntry::Kind::sessionStop,
                             .session = session,
                             .t = kRunSeconds,
                             .wallClock = started + kRunSeconds};
    stop.buffers = CaptureJournalEntry::CountsBySource{{"microphone", buffers}};
    journal->append(stop);
    journal->close();
    say("done");
}

struct WriterRun {
    // Seconds of audio the writer had handed over at most when it died.
    double appended = 0;
    bool finished = false;
};

// Starts the writer in `folder` and kills it once it reports `killAfter` buffers.
WriterRun runWriter(const fs::path& folder, const std::string& session, int killAfter) {
    int reported = 0;
    const test::CrashRun crash = test::CrashRun::run(
        "SegmentCrashWriter.RecordsUntilKilled",
        {std::string(kFolderVariable) + "=" + folder.string(), std::string(kSessionVariable) + "=" + session},
        [&](const std::string& line) -> std::optional<std::chrono::milliseconds> {
            if (line.starts_with("appended ") && ++reported == killAfter) return std::chrono::milliseconds(0);
            return std::nullopt;
        });
    WriterRun run;
    for (const std::string& line : crash.lines) {
        if (line.starts_with("appended ")) run.appended = std::stod(line.substr(9));
        if (line == "done") run.finished = true;
    }
    // The buffer it was appending when it died may have reached the file as well.
    if (!run.finished) run.appended += kBufferSeconds;
    return run;
}

TEST(SegmentCrashLoop, RecoveryKeepsAllButTheLastSecond) {
    test::speechWave();  // made once, before the writers race for it
    const int buffers = static_cast<int>(kRunSeconds / kBufferSeconds);
    std::cout << "crash loop seed " << kSeed << "\n";
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> killPoint(1, buffers + buffers / 10);
    std::vector<int> killPoints(kRuns);
    for (int& point : killPoints) point = killPoint(random);
    std::mutex tally;
    double worstLoss = 0;
    std::atomic<int> killedRuns = 0;
    test::CrashRun::forEach(kRuns, kRunsAtOnce, [&](int index) {
        const int killAfter = killPoints[static_cast<std::size_t>(index)];
        SCOPED_TRACE(fmt::format("run {} killed after {} buffers", index, killAfter));
        PosixFileSystem files;
        FFmpegAudioFileOpener audio(files);
        const test::TemporaryDirectory folder;
        const std::string session = UUID::random().text();
        const WriterRun run = runWriter(folder.path(), session, killAfter);

        const LaunchRecovery::Result result = test::CrashRun::recoverMeeting(folder.path(), files, audio);

        // Every listed recording is there and decodes; together they hold the audio.
        double listed = 0;
        for (const AudioArtifact& artifact : result.meeting.audio) {
            auto reader = audio.open(folder / artifact.relativePath);
            ASSERT_TRUE(reader.has_value()) << artifact.relativePath;
            listed += static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
        }
        if (run.finished) {
            // A run that stopped before the kill is recorded from its journal, whole.
            ASSERT_EQ(result.meeting.captureRuns.size(), 1u);
            ASSERT_TRUE(result.meeting.captureRuns[0].timeline);
            EXPECT_FALSE(result.meeting.captureRuns[0].timeline->interruption);
            EXPECT_NEAR(listed, kRunSeconds, 0.05);
            return;
        }
        ++killedRuns;
        ASSERT_EQ(result.meeting.captureRuns.size(), 1u);
        const CaptureRunSummary& summary = result.meeting.captureRuns[0];
        ASSERT_TRUE(summary.timeline && summary.timeline->interruption);
        const CaptureTimeline& timeline = *summary.timeline;
        const double recovered = timeline.interruption->recoveredSeconds.at("microphone");
        const double lost = run.appended - recovered;
        {
            std::lock_guard lock(tally);
            worstLoss = std::max(worstLoss, lost);
        }
        EXPECT_LE(lost, kMostLost) << "appended " << run.appended << " s, recovered " << recovered << " s";
        // Decoded ADTS keeps the encoder's priming, a few hundredths more than was appended.
        EXPECT_LE(recovered, run.appended + 0.05);
        EXPECT_NEAR(listed, recovered, 0.05);
        // No stretch is missing but, at most, the end.
        for (const CaptureTimeline::Range& missing : timeline.missingRanges(AudioArtifact::Source::microphone)) {
            EXPECT_GE(missing.endSeconds, timeline.sessionSeconds - 0.001) << CaptureReceipt::span(missing);
        }

        const CaptureReceipt receipt(summary);
        EXPECT_EQ(receipt.status, CaptureReceipt::Status::interrupted);
        ASSERT_FALSE(receipt.warnings.empty());
        EXPECT_EQ(receipt.warnings[0], CaptureReceipt::interruptionSummary(timeline));
        EXPECT_NE(receipt.warnings[0].find("Recovered Mic " +
                                           (recovered > 0 ? CaptureReceipt::clock(recovered) : std::string("—"))),
                  std::string::npos)
            << receipt.warnings[0];
        EXPECT_NE(result.meeting.error->find(receipt.warnings[0]), std::string::npos);
    });
    EXPECT_GT(killedRuns, kRuns / 2);
    std::cout << "crash loop: " << kRuns << " runs, " << killedRuns << " killed, worst loss " << worstLoss << " s\n";
}

}  // namespace
}  // namespace nolt
