// The capture journal writer: lines appended in order on its own queue, syncs limited by the
// interval on the monotonic clock, statistics, and the failures of opening, encoding,
// writing and syncing, none of which reaches the caller or glues two entries together.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <numeric>
#include <thread>

#include "CaptureTestSupport.h"
#include "core/base/ManualClock.h"
#include "core/capture/CaptureJournal.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = CaptureJournalEntry::Kind;

// Entries differ mainly in t, which lets the tests tell lines apart and check their order.
CaptureJournalEntry entry(double t, Kind kind = Kind::heartbeat) {
    return CaptureJournalEntry{.kind = kind, .session = "S", .t = t, .wallClock = Timestamp::fromUnixSeconds(1000 + t)};
}

class CaptureJournalTest : public ::testing::Test {
protected:
    // Reads through the plain disk, not through files, so checking the result neither adds to the
    // call counts nor uses up an injected fault.
    std::vector<CaptureJournalEntry> written() { return CaptureJournal::read(disk, CaptureJournal::url(meeting)); }

    // The order of declaration matters: meeting is built from folder, and files wraps disk.
    test::TemporaryDirectory folder;
    fs::path meeting = folder / "meetings" / "M";
    PosixFileSystem disk;
    FaultInjectingFileSystem files{disk};
    ManualClock clock{Timestamp(800'000'000), 100};
};

TEST_F(CaptureJournalTest, TheFirstAppendCreatesTheFolderAndFileAndSyncsTheFolder) {
    CaptureJournal journal(files, clock, meeting);
    EXPECT_EQ(journal.url(), meeting / "capture-journal.jsonl");
    EXPECT_FALSE(fs::exists(meeting));  // the constructor touches nothing
    // The two flags are sync and force. The append only queues the work, so the flush has to come
    // before anything on disk or in the statistics is looked at.
    journal.append(entry(0, Kind::sessionStart), true, true);
    journal.flush();
    EXPECT_EQ(written(), std::vector<CaptureJournalEntry>{entry(0, Kind::sessionStart)});
    struct stat info {};
    ASSERT_EQ(::stat(journal.url().c_str(), &info), 0);
    // The mask strips the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The parents of the two folders it made, then the meeting folder once the file is in it.
    EXPECT_EQ(files.calls(FileOperation::syncFolder), 3);
    const CaptureJournal::Stats stats = journal.stats();
    EXPECT_EQ(stats.entries, 1);
    // The byte count includes the line feed, since line() returns it as part of the text.
    EXPECT_EQ(stats.bytes, static_cast<std::int64_t>(entry(0, Kind::sessionStart).line()->size()));
    EXPECT_EQ(stats.syncs, 1);
    EXPECT_EQ(stats.failedWrites, 0);
    EXPECT_EQ(stats.lastError, std::nullopt);
    // A second append to the open file syncs no folder again.
    journal.append(entry(1));
    journal.close();
    EXPECT_EQ(files.calls(FileOperation::syncFolder), 3);
}

TEST_F(CaptureJournalTest, SyncedEntriesSurviveAPowerLoss) {
    CaptureJournal journal(files, clock, meeting);
    journal.append(entry(0, Kind::sessionStart), true, true);
    // Forced because the clock has not moved since the first sync; by the interval alone this
    // entry would be left unsynced and lost below.
    journal.append(entry(1), true, true);
    journal.flush();
    journal.append(entry(2));  // written, never synced
    journal.flush();

    // Stands in for the power loss: what was written after the last sync is discarded. Entry 2 was
    // flushed, which shows that flush() waits for writes but does not make them durable.
    ASSERT_TRUE(files.dropUnsyncedData());
    EXPECT_EQ(written(), (std::vector<CaptureJournalEntry>{entry(0, Kind::sessionStart), entry(1)}));
    journal.abandon();
}

TEST_F(CaptureJournalTest, AFileThatCannotBeOpenedFailsEachAppendAndIsRetried) {
    fs::create_directories(meeting.parent_path());
    // A regular file in the place of the meeting folder makes opening the journal fail with
    // ENOTDIR.
    test::writeFile(meeting, "a file where the folder should be");
    CaptureJournal journal(files, clock, meeting);
    int completions = 0;
    // The completion runs for a failed append too, so a caller waiting on it is not left hanging.
    // Each of the two appends tries to open the file and counts its own failure.
    journal.append(entry(0), false, false, {}, [&] { ++completions; });
    journal.append(entry(1), false, false, {}, [&] { ++completions; });
    journal.flush();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(journal.stats().failedWrites, 2);
    EXPECT_EQ(journal.stats().lastError, std::system_category().message(ENOTDIR));

    // With the obstacle gone, the next append creates the folder and file by itself. Entries 0 and
    // 1 are not held back for a later try, so only entry 2 is in the journal.
    fs::remove(meeting);
    journal.append(entry(2));
    journal.flush();
    EXPECT_EQ(written(), std::vector<CaptureJournalEntry>{entry(2)});
    EXPECT_EQ(journal.stats().lastError, std::system_category().message(ENOTDIR)) << "a success does not clear it";
}

TEST_F(CaptureJournalTest, SyncsRunOncePerIntervalOnTheMonotonicClockUnlessForced) {
    fs::create_directories(meeting);
    test::writeFile(meeting / "microphone-S-000.m4a", "audio");
    const std::vector<fs::path> audio = {meeting / "microphone-S-000.m4a"};
    CaptureJournal journal(files, clock, meeting);
    // Nothing has been synced yet, so this request goes through without force, for the journal and
    // for the listed audio file.
    journal.append(entry(0), true, false, audio);
    journal.flush();
    EXPECT_EQ(journal.stats().syncs, 1);
    const int afterFirst = files.calls(FileOperation::sync);
    EXPECT_EQ(afterFirst, 2) << "the journal and the audio file";

    // One second is within the interval. The entry is still written, but the sync it asks for is
    // left out, and the audio files follow the same limit as the journal.
    clock.advance(1);
    journal.append(entry(1), true, false, audio);
    journal.flush();
    EXPECT_EQ(journal.stats().syncs, 1);
    EXPECT_EQ(files.calls(FileOperation::sync), afterFirst) << "neither the journal nor the audio file";

    // Force overrides the interval with no more time passed, which takes the count to 2.
    journal.append(entry(2), true, true, audio);
    journal.flush();
    EXPECT_EQ(journal.stats().syncs, 2);

    // A wall clock set back an hour does not hold the next sync off.
    clock.set(clock.now() - 3600);
    clock.advance(5);
    journal.append(entry(3), true);
    journal.flush();
    EXPECT_EQ(journal.stats().syncs, 3);
    // `force` without `sync` syncs nothing.
    clock.advance(10);
    journal.append(entry(4), false, true);
    journal.flush();
    EXPECT_EQ(journal.stats().syncs, 3);
}

// The file is created by the first append, not by closing. The sync count goes up even so, and
// therefore does not prove that a file was synced.
TEST_F(CaptureJournalTest, CloseWithoutEntriesMakesNoFileButCountsASync) {
    CaptureJournal journal(files, clock, meeting);
    journal.close();
    EXPECT_FALSE(fs::exists(journal.url()));
    EXPECT_EQ(journal.stats().syncs, 1);
}

TEST_F(CaptureJournalTest, AClosedJournalAppendsAgainAfterItsLines) {
    {
        // The inner scope ends the first journal before the second opens the same file.
        CaptureJournal first(files, clock, meeting);
        first.append(entry(0));
        first.close();
        // An append after close() opens the file again and continues after its lines. The entry is
        // not flushed, yet it is expected in the file, so abandon() must not discard it. The
        // second journal must likewise append and not truncate.
        first.append(entry(1));
        first.abandon();
    }
    CaptureJournal second(files, clock, meeting);
    second.append(entry(2));
    second.close();
    EXPECT_EQ(written(), (std::vector<CaptureJournalEntry>{entry(0), entry(1), entry(2)}));
}

// Every seventh entry asks for a sync and every fourteenth forces it, so plain writes, limited
// syncs and forced syncs are mixed. The completions must still come in the order of the appends, 0
// to 49.
TEST_F(CaptureJournalTest, FlushWaitsForEveryEarlierWriteSyncAndCompletion) {
    CaptureJournal journal(files, clock, meeting);
    std::mutex lock;
    std::vector<int> completed;
    for (int index = 0; index < 50; ++index) {
        journal.append(entry(index), index % 7 == 0, index % 14 == 0, {}, [&, index] {
            // Completions run on the journal's queue, not on the test's thread. After the flush
            // the list is read without the lock, which relies on flush() having waited for the
            // last completion.
            std::lock_guard guard(lock);
            completed.push_back(index);
        });
    }
    journal.flush();
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(completed, expected);
    EXPECT_EQ(written().size(), 50u);
    journal.close();
}

// Producers on several threads: each one's flush covers its own appends, and each one's
// lines keep their order among the others'.
TEST_F(CaptureJournalTest, FlushCoversTheCallersAppendsWhileOthersAppendToo) {
    CaptureJournal journal(files, clock, meeting);
    constexpr int kProducers = 4;
    constexpr int kEach = 200;
    std::array<std::atomic<int>, kProducers> completed{};
    // Each thread writes its own element. That is allowed for an array of bool without a lock,
    // whereas a std::vector<bool> may pack several into one byte and the writes would race.
    std::array<bool, kProducers> coveredAfterFlush{};
    std::vector<std::thread> producers;
    for (int producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&, producer] {
            for (int index = 0; index < kEach; ++index) {
                // The time encodes the producer: producer 2 at index 37 writes 2037, and the
                // whole-number division by 1000 below gives 2 back. This holds as long as kEach
                // does not exceed 1000.
                journal.append(entry(producer * 1000 + index), false, false, {},
                               [&, producer] { ++completed[producer]; });
                if (index % 10 == 9) journal.flush();
            }
            journal.flush();
            // Read at once after the thread's own flush. Checked only after the join, the result
            // could be owed to another thread's flush or to more time passing.
            coveredAfterFlush[producer] = completed[producer] == kEach;
        });
    }
    for (std::thread& thread : producers) thread.join();
    journal.close();
    std::array<double, kProducers> last{};
    // Starts below zero because the first entry of producer 0 has t = 0 and the comparison is
    // strict.
    last.fill(-1);
    for (const CaptureJournalEntry& line : written()) {
        const int producer = static_cast<int>(line.t) / 1000;
        // Strictly rising times exclude swapped and repeated lines for a producer but would let a
        // lost one pass. The total of 4 * 200 = 800 lines covers that.
        EXPECT_GT(line.t, last[producer]);
        last[producer] = line.t;
    }
    EXPECT_EQ(written().size(), static_cast<std::size_t>(kProducers * kEach));
    for (bool covered : coveredAfterFlush) EXPECT_TRUE(covered);
}

// The file is opened before the entry is encoded, so it exists but stays empty. The failure counts
// as a failed write, and the next good entry is written as usual without clearing the error text.
TEST_F(CaptureJournalTest, AnEntryThatCannotBeEncodedWritesNothing) {
    CaptureJournal journal(files, clock, meeting);
    journal.append(entry(std::numeric_limits<double>::quiet_NaN()));
    journal.flush();
    EXPECT_TRUE(fs::exists(journal.url()));
    EXPECT_EQ(fs::file_size(journal.url()), 0u);
    EXPECT_EQ(journal.stats().failedWrites, 1);
    EXPECT_EQ(journal.stats().lastError, "could not encode entry");
    journal.append(entry(1));
    journal.close();
    EXPECT_EQ(journal.stats().lastError, "could not encode entry");
    EXPECT_EQ(written(), std::vector<CaptureJournalEntry>{entry(1)});
}

TEST_F(CaptureJournalTest, ShortAndInterruptedWritesStillWriteWholeLines) {
    CaptureJournal journal(files, clock, meeting);
    journal.append(entry(0));
    // Faults are counted from the moment they are set, so entry 0 has to be on disk first or it
    // would take the one meant for entry 1.
    journal.flush();
    files.shortWriteNth(1, 10);
    journal.append(entry(1));
    // No flush separates this from the append before it, so the interruption can meet a write of
    // entry 1 or of entry 2. Either way the write has to be repeated, and three whole lines are
    // expected.
    files.failNth(FileOperation::write, 1, EINTR);
    journal.append(entry(2));
    journal.close();
    EXPECT_EQ(written(), (std::vector<CaptureJournalEntry>{entry(0), entry(1), entry(2)}));
    EXPECT_EQ(journal.stats().failedWrites, 0);
    EXPECT_EQ(journal.stats().entries, 3);
}

TEST_F(CaptureJournalTest, AWriteThatFailsPartWayLeavesNoHalfLineForTheNextEntry) {
    CaptureJournal journal(files, clock, meeting);
    journal.append(entry(0));
    journal.flush();
    // The next line gets 10 bytes in, then the disk is full.
    files.shortWriteNth(1, 10);
    // The first write places 10 bytes of entry 1, and the second, for the rest of the line, fails.
    // Those 10 bytes have to be removed before entry 2, or its text would continue the half line
    // and neither entry could be read.
    files.failNth(FileOperation::write, 2, ENOSPC);
    journal.append(entry(1));
    journal.append(entry(2));
    journal.close();
    EXPECT_EQ(written(), (std::vector<CaptureJournalEntry>{entry(0), entry(2)}));
    // Compares raw bytes because read() skips damaged lines and could hide a fragment left between
    // the two entries.
    const std::string bytes = test::readFile(journal.url());
    EXPECT_EQ(bytes, *entry(0).line() + *entry(2).line());
    EXPECT_EQ(journal.stats().failedWrites, 1);
    EXPECT_EQ(journal.stats().lastError, "short write");
}

TEST_F(CaptureJournalTest, FailedSyncsAreRecordedNotTakenForSuccess) {
    fs::create_directories(meeting);
    test::writeFile(meeting / "system-S-000.m4a", "audio");
    CaptureJournal journal(files, clock, meeting);
    // The first folder sync is that of the meeting folder's parent; the second follows the file.
    files.failNth(FileOperation::syncFolder, 2, EIO);
    // This append asks for no sync, so the single failure counted comes from the folder sync that
    // follows creating the file.
    journal.append(entry(0));
    journal.flush();
    EXPECT_EQ(journal.stats().failedSyncs, 1);
    EXPECT_EQ(journal.stats().lastError, std::system_category().message(EIO));

    // The journal's fsync fails; a listed file that is missing is skipped without a failure.
    files.failNth(FileOperation::sync, 1, EIO);
    // The failed journal sync is the second failure, after that of the folder. The round still
    // counts as one sync, so syncs tells how many were attempted and failedSyncs has to be read
    // beside it.
    journal.append(entry(1), true, true, {meeting / "missing.m4a", meeting / "system-S-000.m4a"});
    journal.flush();
    EXPECT_EQ(journal.stats().syncs, 1);
    EXPECT_EQ(journal.stats().failedSyncs, 2);
    journal.close();
}

}  // namespace
}  // namespace nolt
