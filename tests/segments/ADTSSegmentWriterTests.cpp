// The ADTS segment writer: segments cut by input frames across rate and channel changes,
// numbered names that are never written twice, the journal lines of each segment, and the
// background finishing that measures, converts and reports every closed segment.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "AudioFixtures.h"
#include "core/base/ManualClock.h"
#include "core/capture/CaptureJournal.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "segments/ADTSFrameScan.h"
#include "segments/ADTSSegmentWriter.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FileModes.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = CaptureJournalEntry::Kind;

// Feeds sine buffers to a segment writer on a real temporary folder and checks the files, the
// returned segments and the journal. An append opens a segment when none is open, and filling it,
// changing the channel count or asking for a new one closes it. Closed segments are then finished
// in the background, so tests call finish() or waitForClosedSegments() before they look at
// results. The fixture's disk, clock and journal are shared by the writer and the checks, which is
// why times can be compared exactly.
const AudioArtifact::Source kMic = AudioArtifact::Source::microphone;
// Expected times are written as offsets from this instant, and the journal's t values count
// seconds from it.
const Timestamp kSessionStart = Timestamp::fromUnixSeconds(1'700'000'000);

// A buffer of `frames` frames of a quiet sine.
PCMBuffer tone(double rate, int channels, std::int64_t frames, PCMBuffer::Layout layout = PCMBuffer::Layout::planar) {
    // The loop goes over the buffers the layout provides, not over channels, so the same code
    // fills planar and interleaved audio. The phase restarts at zero in each buffer and the peak
    // stays at 0.2.
    PCMBuffer buffer(rate, channels, frames, layout);
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        std::span<float> samples = buffer.buffer(index);
        for (std::size_t at = 0; at < samples.size(); ++at)
            samples[at] = 0.2f * std::sin(static_cast<float>(at) * 0.05f);
    }
    return buffer;
}

// Holds what a writer needs and the helpers that read back what it left on disk. Each test builds
// its own writer, as the options differ.
class ADTSSegmentWriterTest : public ::testing::Test {
protected:
    // By default a segment is one second, 48,000 frames at 48 kHz, and is converted to M4A. Tests
    // that look at the raw .aac files pass false for converts.
    ADTSSegmentWriter::Options options(double segmentSeconds = 1.0, bool converts = true) {
        return ADTSSegmentWriter::Options{.source = kMic,
                                          .directory = folder / "meeting",
                                          .sessionID = "S",
                                          .segmentSeconds = segmentSeconds,
                                          .journal = journal,
                                          .sessionStartedAt = kSessionStart,
                                          .convertsToM4A = converts};
    }
    ADTSSegmentWriter::Environment environment() { return ADTSSegmentWriter::Environment{disk, audio, clock}; }

    // Flushes first, so that lines the journal has taken but not yet written are in the file when
    // it is read. Entries come back in file order, which for close lines need not be segment
    // order.
    std::vector<CaptureJournalEntry> lines(Kind kind) {
        journal->flush();
        std::vector<CaptureJournalEntry> found;
        for (CaptureJournalEntry& entry : CaptureJournal::read(disk, CaptureJournal::url(folder / "meeting"))) {
            if (entry.kind == kind) found.push_back(std::move(entry));
        }
        return found;
    }

    // Directory iteration has no defined order, so the names are sorted before they are compared.
    // The folder must exist, as the iterator throws otherwise, and the journal file is part of the
    // list.
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder / "meeting"))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Order matters here: the initialisers of audio, clock and journal use members above them, and
    // destruction runs backwards, so the journal goes before the disk, clock and folder it was
    // built with.
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FFmpegAudioFileOpener audio{disk};
    // Now is 100 seconds into the session, at an uptime of 5,000. A segment that began at +2
    // therefore started 98 seconds ago, at uptime 4,902.
    ManualClock clock{kSessionStart + 100, 5000};
    std::shared_ptr<CaptureJournal> journal = std::make_shared<CaptureJournal>(disk, clock, folder / "meeting");
};

TEST_F(ADTSSegmentWriterTest, BuffersWithoutAudioOpenNothing) {
    ADTSSegmentWriter writer(options(), environment());
    // No frames, no rate and no channels each count as nothing to record, not as a failure, so
    // append still returns true.
    EXPECT_TRUE(writer.append(PCMBuffer(48000, 1, 0), std::nullopt));
    EXPECT_TRUE(writer.append(PCMBuffer(0, 1, 100), std::nullopt));
    EXPECT_TRUE(writer.append(PCMBuffer(48000, 0, 100), std::nullopt));
    EXPECT_EQ(writer.currentURL(), std::nullopt);
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_TRUE(writer.finish().empty());
    // The folder is made only once there is audio to write, and building the journal does not make
    // it either.
    EXPECT_FALSE(fs::exists(folder / "meeting"));
}

TEST_F(ADTSSegmentWriterTest, ASegmentHoldsExactlyItsInputFramesAndABufferAcrossTheEndIsSplit) {
    ADTSSegmentWriter writer(options(1.0), environment());
    // Leaves segment 000 with 40,000 of its 48,000 frames, so the next buffer has to be split.
    EXPECT_TRUE(writer.append(tone(48000, 1, 40000), kSessionStart + 2));
    EXPECT_EQ(writer.segmentIndex(), 0);
    EXPECT_EQ(writer.currentURL(), folder / "meeting" / "microphone-S-000.aac");
    EXPECT_TRUE(writer.append(tone(48000, 1, 10000), std::nullopt));
    // 8,000 frames filled segment 000; the other 2,000 opened 001 in the same call.
    EXPECT_EQ(writer.segmentIndex(), 1);
    EXPECT_EQ(writer.currentURL(), folder / "meeting" / "microphone-S-001.aac");
    const std::vector<ClosedSegment> closed = writer.finish();
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_TRUE(closed[0].saved);
    EXPECT_EQ(closed[0].salvagedSeconds, std::nullopt);
    EXPECT_EQ(closed[0].artifact.relativePath, "microphone-S-000.m4a");
    EXPECT_EQ(closed[0].artifact.recordedAt, kSessionStart + 2);
    // The second append passed no time, so this start is derived from the frames: 2 + 48,000 /
    // 48,000 = 3 seconds.
    EXPECT_EQ(closed[1].artifact.recordedAt, kSessionStart + 3) << "the next segment starts where the first ended";
    EXPECT_NEAR(*closed[0].artifact.durationSeconds, 1.0, 1e-9);
    EXPECT_NEAR(*closed[1].artifact.durationSeconds, 2000.0 / 48000.0, 1e-9);
    // The size reported is that of the converted file, not of the .aac it was made from.
    EXPECT_EQ(closed[0].artifact.byteCount,
              static_cast<std::int64_t>(fs::file_size(folder / "meeting" / "microphone-S-000.m4a")));
    ASSERT_TRUE(closed[0].artifact.clockAnchor.has_value());
    EXPECT_EQ(closed[0].artifact.clockAnchor->wallClock, kSessionStart + 2);
    // The uptime of the segment's start: now's uptime less the time since it.
    EXPECT_EQ(closed[0].artifact.clockAnchor->hostUptimeSeconds, 5000 - 98);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"capture-journal.jsonl", "microphone-S-000.m4a", "microphone-S-001.m4a"}));
}

TEST_F(ADTSSegmentWriterTest, TheRecordingsAndTheirFolderAreTheOwnersAloneUnderAnOpenUmask) {
    // A umask of 022 still lets group and others read, so the files are private only if the writer
    // and the journal ask for narrow modes themselves.
    const test::ScopedUmask open022(022);
    ADTSSegmentWriter writer(options(1.0), environment());
    // 48,000 frames fill segment 000 and 2,000 stay in 001, so the first check sees a file that is
    // still open.
    EXPECT_TRUE(writer.append(tone(48000, 1, 50000), kSessionStart));
    // The segment still being written, then the finished recordings and the journal.
    EXPECT_EQ(test::entriesNotPrivate(folder / "meeting"), std::vector<std::string>{});
    ASSERT_EQ(writer.finish().size(), 2u);
    journal->flush();
    EXPECT_EQ(names(),
              (std::vector<std::string>{"capture-journal.jsonl", "microphone-S-000.m4a", "microphone-S-001.m4a"}));
    EXPECT_EQ(test::entriesNotPrivate(folder / "meeting"), std::vector<std::string>{});
}

TEST_F(ADTSSegmentWriterTest, TheShortestSegmentIsATenthOfASecond) {
    // 0.05 is raised to 0.1 seconds, which is 4,800 frames. The 9,600 below fill two segments
    // exactly: the index moves on to 2, but no third file is opened and finish() returns two.
    ADTSSegmentWriter writer(options(0.05, false), environment());
    EXPECT_EQ(writer.segmentSeconds(), 0.1);
    writer.append(tone(48000, 1, 9600), kSessionStart);
    EXPECT_EQ(writer.segmentIndex(), 2);
    EXPECT_EQ(writer.finish().size(), 2u);
}

TEST_F(ADTSSegmentWriterTest, OtherRatesAreResampledAndCountInSecondsOfInput) {
    // 4,410 frames at 44.1 kHz become 4,800 at 48 kHz, and the capacity adds 64 frames on top.
    EXPECT_EQ(SampleRateConverter::capacityFor(4410, 44100), 4864);
    ADTSSegmentWriter writer(options(1.0, false), environment());
    // Half a second at 44.1 kHz, then 48 kHz input: the segment ends after 24,000 more frames.
    for (int index = 0; index < 5; ++index) ASSERT_TRUE(writer.append(tone(44100, 1, 4410), kSessionStart));
    // Half a second is already in the segment, so 23,999 frames leave it one short of full. The
    // change of rate alone does not start a new segment.
    writer.append(tone(48000, 1, 23999), std::nullopt);
    EXPECT_EQ(writer.segmentIndex(), 0);
    writer.append(tone(48000, 1, 1), std::nullopt);
    EXPECT_EQ(writer.segmentIndex(), 1);
    const std::vector<ClosedSegment> closed = writer.finish();
    // The index has moved to 1, but no audio followed, so only one segment comes back.
    ASSERT_EQ(closed.size(), 1u);
    // About a second of 48 kHz audio went to the encoder (the resampler keeps a few frames).
    EXPECT_NEAR(*closed[0].artifact.durationSeconds, 1.0, 0.005);
    EXPECT_EQ(closed[0].artifact.relativePath, "microphone-S-000.aac");
}

TEST_F(ADTSSegmentWriterTest, ChannelsAreAtMostTwoAndAChangeStartsASegment) {
    // Ten-second segments keep length out of this test: the 14,400 frames below can only be cut by
    // the channel change.
    ADTSSegmentWriter writer(options(10, false), environment());
    writer.append(tone(48000, 4, 4800, PCMBuffer::Layout::interleaved), kSessionStart);
    writer.append(tone(48000, 2, 4800), std::nullopt);
    EXPECT_EQ(writer.segmentIndex(), 0) << "four channels were recorded as two";
    writer.append(tone(48000, 1, 4800), std::nullopt);
    EXPECT_EQ(writer.segmentIndex(), 1);
    const std::vector<ClosedSegment> closed = writer.finish();
    ASSERT_EQ(closed.size(), 2u);
    // The channel counts are read from the files themselves, which shows what was encoded and not
    // just what the writer counted.
    const auto first = audio.open(folder / "meeting" / "microphone-S-000.aac");
    const auto second = audio.open(folder / "meeting" / "microphone-S-001.aac");
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)->channelCount(), 2);
    EXPECT_EQ((*second)->channelCount(), 1);
}

TEST_F(ADTSSegmentWriterTest, StartingANewSegmentClosesOnlyAnOpenOne) {
    ADTSSegmentWriter writer(options(10, false), environment());
    // The third argument asks for a new segment. With none open there is nothing to close, so the
    // audio goes into 000 and no number is skipped.
    writer.append(tone(48000, 1, 4800), kSessionStart, true);
    EXPECT_EQ(writer.segmentIndex(), 0);
    writer.append(tone(48000, 1, 4800), std::nullopt, true);
    EXPECT_EQ(writer.segmentIndex(), 1);
    writer.closeOpenSegment();
    // The first call closed 001 and moved the index to 2. This one finds nothing open and must
    // leave the index there.
    writer.closeOpenSegment();
    EXPECT_EQ(writer.segmentIndex(), 2);
    EXPECT_EQ(writer.finish().size(), 2u);
    // Numbers are padded to three digits but not cut to them, so 1000 keeps all four.
    EXPECT_EQ(writer.fileName(1000, "aac"), "microphone-S-1000.aac");
}

TEST_F(ADTSSegmentWriterTest, AFolderThatCannotBeMadeFailsTheAppend) {
    // The parent has to exist before a plain file can be put where the writer wants its folder.
    fs::create_directories(folder.path());
    test::writeFile(folder / "meeting", "a file in the way");
    ADTSSegmentWriter writer(options(), environment());
    EXPECT_FALSE(writer.append(tone(48000, 1, 480), kSessionStart));
    ASSERT_TRUE(writer.failureReason().has_value());
    EXPECT_TRUE(writer.failureReason()->starts_with("Could not save microphone audio: ")) << *writer.failureReason();
    // No segment was opened, so the failed append uses up no number.
    EXPECT_EQ(writer.segmentIndex(), 0);
}

TEST_F(ADTSSegmentWriterTest, NamesAreNeverWrittenTwice) {
    fs::create_directories(folder / "meeting");
    test::writeFile(folder / "meeting" / "microphone-S-000.aac", "an earlier run's file");
    ADTSSegmentWriter taken(options(), environment());
    // The append fails when the name is taken. It neither overwrites the old file nor moves on to
    // the next number.
    EXPECT_FALSE(taken.append(tone(48000, 1, 480), kSessionStart));
    EXPECT_EQ(test::readFile(folder / "meeting" / "microphone-S-000.aac"), "an earlier run's file");
    // Frees the name, so that the second writer can start at 000.
    fs::remove(folder / "meeting" / "microphone-S-000.aac");

    // After a simulated crash the abandoned file keeps its name and its bytes.
    ADTSSegmentWriter writer(options(10, false), environment());
    ASSERT_TRUE(writer.append(tone(48000, 1, 48000), kSessionStart));
    // Drops the segment without finishing it: it gets no close line and finish() does not return
    // it, which the counts of one below rely on.
    writer.abandonForCrashSimulation();
    const std::string abandoned = test::readFile(folder / "meeting" / "microphone-S-000.aac");
    // Whole frames can be read from the unfinished file, so a crash in the middle of a segment
    // leaves audio to recover.
    EXPECT_GT(ADTSFrameScan(abandoned).frames, 0);
    EXPECT_EQ(writer.segmentIndex(), 1);
    ASSERT_TRUE(writer.append(tone(48000, 1, 4800), std::nullopt));
    EXPECT_EQ(writer.currentURL(), folder / "meeting" / "microphone-S-001.aac");
    const std::vector<ClosedSegment> closed = writer.finish();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].artifact.segment, 1);
    // The abandoned second still counts towards the position, so the next segment starts at +1 and
    // not at the session's start.
    EXPECT_EQ(closed[0].artifact.recordedAt, kSessionStart + 1);
    EXPECT_EQ(test::readFile(folder / "meeting" / "microphone-S-000.aac"), abandoned);
    EXPECT_TRUE(lines(Kind::segmentClose).size() == 1);
}

TEST_F(ADTSSegmentWriterTest, EachSegmentIsJournaledWhenItOpensAndOnceFinished) {
    ADTSSegmentWriter writer(options(1.0), environment());
    // 60,000 frames are 1.25 seconds: 000 runs from 2 to 3 and 001 takes the remaining 12,000
    // frames from 3.
    writer.append(tone(48000, 1, 60000), kSessionStart + 2);
    writer.finish();
    const std::vector<CaptureJournalEntry> opens = lines(Kind::segmentOpen);
    ASSERT_EQ(opens.size(), 2u);
    const CaptureJournalEntry& open = opens[0];
    EXPECT_EQ(open.session, "S");
    EXPECT_EQ(open.t, 2);
    // wallClock is when the line was written, +100 on the test clock. recordedAt below is when the
    // audio began, +2.
    EXPECT_EQ(open.wallClock, clock.now());
    EXPECT_EQ(open.position, std::nullopt);
    EXPECT_EQ(open.path, "microphone-S-000.aac");
    EXPECT_EQ(open.recordedAt, kSessionStart + 2);
    EXPECT_EQ(open.hostUptimeSeconds, 5000 - 98);
    ASSERT_TRUE(open.segment.has_value());
    EXPECT_EQ(open.segment->relativePath, "microphone-S-000.aac");
    EXPECT_EQ(open.segment->startSeconds, 2);
    // At opening the end equals the start and nothing has been received. An empty saved marks a
    // segment whose outcome is not known yet, as opposed to false for one that could not be saved.
    EXPECT_EQ(open.segment->endSeconds, 2);
    EXPECT_EQ(open.segment->receivedSeconds, 0);
    EXPECT_EQ(open.segment->sampleRate, 48000);
    EXPECT_EQ(open.segment->saved, std::nullopt);
    EXPECT_EQ(opens[1].t, 3);

    std::vector<CaptureJournalEntry> closes = lines(Kind::segmentClose);
    ASSERT_EQ(closes.size(), 2u);
    // Segments are finished in the background, so their close lines may land in either order.
    // Sorting by t, the segment's end, puts 000 first.
    std::sort(closes.begin(), closes.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
    const CaptureJournalEntry& close = closes[0];
    EXPECT_EQ(close.t, 3);
    // The line's own path keeps the .aac name the segment was opened under, which ties it to its
    // open line. The segment inside carries the name of the finished M4A.
    EXPECT_EQ(close.path, "microphone-S-000.aac");
    EXPECT_EQ(close.saved, true);
    EXPECT_EQ(close.segment->relativePath, "microphone-S-000.m4a");
    EXPECT_EQ(close.segment->startSeconds, 2);
    EXPECT_EQ(close.segment->endSeconds, 3);
    EXPECT_EQ(close.segment->receivedSeconds, 1);
    EXPECT_EQ(close.segment->saved, true);
    EXPECT_NEAR(*close.segment->savedSeconds, 1.0, 1e-9);
    EXPECT_EQ(close.position, std::nullopt);
    EXPECT_EQ(close.recordedAt, std::nullopt);
    // Replayed, the journal tells the finished files.
    const std::optional<CaptureJournal::Replay> replay =
        CaptureJournal::replay(CaptureJournal::read(disk, journal->url()), "S");
    ASSERT_EQ(replay->timeline.segments.size(), 2u);
    EXPECT_EQ(replay->timeline.segments[0].relativePath, "microphone-S-000.m4a");
}

TEST_F(ADTSSegmentWriterTest, TheSegmentIsReportedOnlyAfterItsCloseLineIsWritten) {
    ADTSSegmentWriter writer(options(10), environment());
    // The callback can run on the finishing thread, so the list it fills is guarded.
    std::mutex lock;
    std::vector<std::pair<std::string, bool>> reports;  // path, and whether its line was in the journal
    writer.setOnClosed([&](const ClosedSegment& segment) {
        // Reads the file as it is at this moment. Going through lines() would flush the journal
        // first and hide a report that came too early.
        const std::string journalText = test::readFile(journal->url());
        std::lock_guard guard(lock);
        reports.emplace_back(segment.artifact.relativePath, journalText.find("\"segmentClose\"") != std::string::npos);
    });
    writer.append(tone(48000, 1, 4800), kSessionStart);
    writer.closeOpenSegment();
    // A callback set after the close is not this segment's.
    writer.setOnClosed([&](const ClosedSegment&) { ADD_FAILURE() << "the later callback was called"; });
    // The callback in force when the segment was closed has to stay with it until this call has
    // waited for the finishing.
    writer.finish();
    journal->flush();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "microphone-S-000.m4a");
    EXPECT_TRUE(reports[0].second) << "journaled first";
    // Once the M4A is in place the raw file is removed, so the audio is not kept twice.
    EXPECT_FALSE(fs::exists(folder / "meeting" / "microphone-S-000.aac"));
}

TEST_F(ADTSSegmentWriterTest, ReportedSegmentsSurviveAPowerLoss) {
    // Wraps the real disk to keep track of what has been synced. The writer and its journal must
    // both go through it, or their data would not be part of the simulated loss.
    FaultInjectingFileSystem files{disk};
    ADTSSegmentWriter::Options durable = options(1.0);
    // Two folder levels are new here, so the folder entries have to survive as well as the file
    // contents. The directory is set before the journal is built from it.
    durable.directory = folder / "meetings" / "M";
    durable.journal = std::make_shared<CaptureJournal>(files, clock, durable.directory);
    ADTSSegmentWriter writer(durable, ADTSSegmentWriter::Environment{files, audio, clock});
    writer.append(tone(48000, 1, 60000), kSessionStart);
    const std::vector<ClosedSegment> closed = writer.finish();
    durable.journal->close();
    ASSERT_EQ(closed.size(), 2u);

    // Throws away what was not synced. A reported segment must still exist afterwards at the size
    // that was reported.
    ASSERT_TRUE(files.dropUnsyncedData());
    for (const ClosedSegment& segment : closed) {
        SCOPED_TRACE(segment.artifact.relativePath);
        EXPECT_TRUE(segment.saved);
        const fs::path file = durable.directory / segment.artifact.relativePath;
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(segment.artifact.byteCount, static_cast<std::int64_t>(fs::file_size(file)));
    }
    const std::optional<CaptureJournal::Replay> replay =
        CaptureJournal::replay(CaptureJournal::read(disk, durable.journal->url()), "S");
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->timeline.segments.size(), 2u);
}

TEST_F(ADTSSegmentWriterTest, WithoutAJournalTheFinishingTaskReports) {
    ADTSSegmentWriter::Options unjournaled = options(10, false);
    unjournaled.journal.reset();
    ADTSSegmentWriter writer(unjournaled, environment());
    // A plain int is enough as long as finish() returns only after the report has been made, since
    // the count is read right after it.
    int reported = 0;
    writer.setOnClosed([&](const ClosedSegment& segment) {
        ++reported;
        EXPECT_EQ(segment.artifact.relativePath, "microphone-S-000.aac");
        EXPECT_NEAR(*segment.artifact.durationSeconds, 0.1, 1e-9);
        EXPECT_EQ(segment.artifact.byteCount,
                  static_cast<std::int64_t>(fs::file_size(folder / "meeting" / "microphone-S-000.aac")));
    });
    writer.append(tone(48000, 1, 4800), kSessionStart);
    writer.finish();
    EXPECT_EQ(reported, 1);
    // The fixture still owns a journal object, but nothing was written to it, so no file appears.
    EXPECT_FALSE(fs::exists(CaptureJournal::url(folder / "meeting")));
}

TEST_F(ADTSSegmentWriterTest, DiscardRemovesEverySegmentAndReportsNoMore) {
    ADTSSegmentWriter writer(options(1.0), environment());
    // Atomic because the finishing work may report from another thread while the test goes on.
    std::atomic<int> reports = 0;
    writer.setOnClosed([&](const ClosedSegment&) { ++reports; });
    // Segment 000 is full and finished (converted to M4A), 001 is open.
    ASSERT_TRUE(writer.append(tone(48000, 1, 50000), kSessionStart));
    // Without this wait the conversion of 000 could still be running, and both the report count
    // and the file names below would depend on timing.
    writer.waitForClosedSegments();
    ASSERT_EQ(reports.load(), 1);
    ASSERT_EQ(names(),
              (std::vector<std::string>{"capture-journal.jsonl", "microphone-S-000.m4a", "microphone-S-001.aac"}));
    // Removes the finished M4A as well as the open .aac. The journal file is left in place.
    writer.discard();
    EXPECT_EQ(names(), std::vector<std::string>{"capture-journal.jsonl"});
    // A discarded writer refuses audio, even valid audio, so late buffers cannot bring files back
    // into the folder.
    EXPECT_FALSE(writer.append(tone(48000, 1, 4800), std::nullopt));
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(reports.load(), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"capture-journal.jsonl"});
}

TEST_F(ADTSSegmentWriterTest, ASegmentWithoutEncodedAudioIsNotSaved) {
    ADTSSegmentWriter writer(options(10), environment());
    // One frame at another rate stays inside the resampler.
    ASSERT_TRUE(writer.append(tone(44100, 1, 1), kSessionStart));
    const std::vector<ClosedSegment> closed = writer.finish();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FALSE(closed[0].saved);
    // Zero says that nothing could be salvaged. For a segment that was saved the field stays
    // empty.
    EXPECT_EQ(closed[0].salvagedSeconds, 0);
    EXPECT_EQ(closed[0].artifact.durationSeconds, std::nullopt);
    // With nothing to convert, the segment keeps its .aac name, and the file is left on disk.
    EXPECT_EQ(closed[0].artifact.relativePath, "microphone-S-000.aac");
    EXPECT_TRUE(fs::exists(folder / "meeting" / "microphone-S-000.aac"));
    const std::vector<CaptureJournalEntry> closes = lines(Kind::segmentClose);
    ASSERT_EQ(closes.size(), 1u);
    // A close line is written for a failed segment too, so the journal can tell it from one that
    // was cut off by a crash.
    EXPECT_EQ(closes[0].saved, false);
    EXPECT_EQ(closes[0].segment->savedSeconds, std::nullopt);
}

TEST_F(ADTSSegmentWriterTest, TheEncodersPrimingIsWhatConversionCuts) {
    // Whatever the encoder reports is what is stored with each segment and cut on conversion.
    EXPECT_GT(ADTSSegmentWriter::encoderPrimingFrames(), 0);
    ADTSSegmentWriter writer(options(10), environment());
    writer.append(tone(48000, 1, 48000), kSessionStart);
    const std::vector<ClosedSegment> closed = writer.finish();
    ASSERT_EQ(closed.size(), 1u);
    const auto converted = audio.open(folder / "meeting" / closed[0].artifact.relativePath);
    ASSERT_TRUE(converted.has_value());
    // 48,000 is not a multiple of the 1,024-sample AAC frame (46.875 frames), so an exact match
    // needs the padding after the audio cut as well as the priming before it.
    EXPECT_EQ((*converted)->length(), 48000);
}

}  // namespace
}  // namespace nolt
