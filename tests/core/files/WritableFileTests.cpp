/*
 * Checks the writable files that openForAppending and createExclusive hand out: a record is
 * appended whole or cut back, a failed sync is reported, and writing goes on at the right place
 * after a truncate. The fixture lays a FaultInjectingFileSystem over the real one, and the faulty
 * writes are set just before the append that is to meet them. The last test covers the wording of
 * FileError.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

// Members are built in the order they are declared: `files` needs `disk` and `journal` needs
// `folder`, so each must stay below the one it uses.
class AppendFixture : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files{disk};
    std::filesystem::path journal = folder / "capture-journal.jsonl";
};

TEST_F(AppendFixture, OpenForAppendingCreatesTheFileAndAppendsAfterExistingLines) {
    writeFile(journal, "{\"kind\":\"sessionStart\"}\n");
    auto file = files.openForAppending(journal).value();
    ASSERT_TRUE(file->append("{\"kind\":\"heartbeat\"}\n"));
    ASSERT_TRUE(file->sync());
    ASSERT_TRUE(file->close());
    EXPECT_EQ(readFile(journal), "{\"kind\":\"sessionStart\"}\n{\"kind\":\"heartbeat\"}\n");

    auto fresh = folder / "fresh.jsonl";
    ASSERT_TRUE(files.openForAppending(fresh).value()->append("a\n"));
    EXPECT_EQ(readFile(fresh), "a\n");
    // Only the owner can read a file made by openForAppending; createExclusive takes its
    // permissions from the caller instead.
    EXPECT_EQ(files.status(fresh)->permissions, 0600u);
}

TEST_F(AppendFixture, ShortWriteFollowedByEINTRStillAppendsTheWholeRecord) {
    auto file = files.openForAppending(journal).value();
    // Short writes and failures share one numbering. The first record has 17 bytes: write 1 takes
    // 3, write 2 is interrupted, write 3 takes 1 and write 4 the remaining 13. Write 5 is the
    // second record, hence at least five calls.
    files.shortWriteNth(1, 3);
    files.failNth(FileOperation::write, 2, EINTR);
    files.shortWriteNth(3, 1);

    ASSERT_TRUE(file->append("{\"kind\":\"event\"}\n"));
    ASSERT_TRUE(file->append("{\"kind\":\"heartbeat\"}\n"));
    EXPECT_EQ(readFile(journal), "{\"kind\":\"event\"}\n{\"kind\":\"heartbeat\"}\n");
    EXPECT_GE(files.calls(FileOperation::write), 5);
}

TEST_F(AppendFixture, FailedAppendMidRecordIsCutBackSoTheNextRecordStartsOnACleanLine) {
    auto file = files.openForAppending(journal).value();
    ASSERT_TRUE(file->append("first\n"));
    // Counted from here, so the write of "first" does not matter. The next write leaves "seco" in
    // the file and the one after it fails.
    files.shortWriteNth(1, 4);
    files.failNth(FileOperation::write, 2, ENOSPC);

    auto failed = file->append("second record\n");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().operation, FileOperation::write);
    EXPECT_EQ(failed.error().errorNumber, ENOSPC);
    // Tells how far the write got before it failed, although those four bytes have been cut off
    // again by now.
    EXPECT_EQ(failed.error().bytesWritten, 4u);
    EXPECT_EQ(readFile(journal), "first\n");

    ASSERT_TRUE(file->append("third\n"));
    EXPECT_EQ(readFile(journal), "first\nthird\n");
}

TEST_F(AppendFixture, TornRecordThatCannotBeCutBlocksAppendsUntilTheCutSucceeds) {
    auto file = files.openForAppending(journal).value();
    ASSERT_TRUE(file->append("first\n"));
    files.shortWriteNth(1, 2);
    files.failNth(FileOperation::write, 2, EIO);
    // The first cut is tried by the append that failed, the second at the start of the next
    // append. With both failing, the torn bytes stay; the append after that cuts them and then
    // writes its own record.
    files.failNth(FileOperation::truncate, 1, EIO);
    files.failNth(FileOperation::truncate, 2, EIO);

    ASSERT_FALSE(file->append("second\n"));
    EXPECT_EQ(readFile(journal), "first\nse");
    // The torn bytes still end the file: the next record is refused rather than glued on.
    auto refused = file->append("third\n");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().operation, FileOperation::truncate);
    EXPECT_EQ(readFile(journal), "first\nse");

    ASSERT_TRUE(file->append("fourth\n"));
    // The refused "third" was not kept for later: a caller that wants it in the file has to append
    // it again.
    EXPECT_EQ(readFile(journal), "first\nfourth\n");
}

TEST_F(AppendFixture, FailedSyncIsReportedNeverSwallowed) {
    auto file = files.openForAppending(journal).value();
    ASSERT_TRUE(file->append("line\n"));
    files.failNth(FileOperation::sync, 1, EIO);
    auto synced = file->sync();
    ASSERT_FALSE(synced);
    EXPECT_EQ(synced.error().errorNumber, EIO);
    EXPECT_EQ(synced.error().path, journal);
    EXPECT_TRUE(file->sync());
}

TEST_F(AppendFixture, ExclusiveFileWritesAtItsNewEndAfterATruncate) {
    auto segment = folder / "segment-0001.aac";
    auto file = files.createExclusive(segment, 0644).value();
    ASSERT_TRUE(file->append("frame1frame2"));
    // Leaves 6 of 12 bytes. If the write position stayed at 12, the next append would leave a gap
    // of six zero bytes and a size of 18 instead of 12.
    ASSERT_TRUE(file->truncate(6));
    ASSERT_TRUE(file->append("frame3"));
    EXPECT_EQ(file->size(), 12u);
    ASSERT_TRUE(file->close());
    EXPECT_EQ(readFile(segment), "frame1frame3");

    auto closedAgain = file->close();
    ASSERT_FALSE(closedAgain);
    // A second close is reported and not passed over, so the first result is the one that tells
    // whether the file closed properly.
    EXPECT_EQ(closedAgain.error().errorNumber, EBADF);
}

TEST(FileError, MessageNamesTheFailureButNeverThePath) {
    FileError error = FileError::system(FileOperation::write, ENOSPC, "/home/ada/Nolt/meetings/x/meeting.json");
    EXPECT_EQ(error.message(), "Nolt could not write to a file: No space left on device.");
    EXPECT_EQ(FileError::refused(FileOperation::open, FileErrorReason::symbolicLink, "/home/ada/x").message(),
              "Nolt could not open a file because it is a symbolic link.");
    // The path travels in its own field of the error, so the sentence can be shown without giving
    // away folder names.
    EXPECT_EQ(error.message().find("ada"), std::string::npos);
    EXPECT_EQ(error.path, "/home/ada/Nolt/meetings/x/meeting.json");
}

}  // namespace
}  // namespace nolt
