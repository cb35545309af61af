/*
 * Runs TransferDisk's writing, bounded reading, folder making and free space check against a real
 * temporary directory. Write failures come from FaultInjectingFileSystem wrapped around the real
 * file system, so a failed step leaves real files to inspect. The write tests check the target's
 * content and the folder's whole listing, because a leftover temporary file shows only in the
 * listing.
 */
#include "handoff/TransferDisk.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>

namespace nolt {
namespace {

namespace fs = std::filesystem;
const HandoffError kInvalidPacket = WatchTransferError::invalidPacket;

class TransferDiskFiles : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    PosixFileSystem files;
};

TEST_F(TransferDiskFiles, WriteMakesTheFolderChainAndLeavesOneVisibleFile) {
    const fs::path target = root / "a" / "b" / "c.json";
    ASSERT_TRUE(TransferDisk::write(files, "first", target));
    ASSERT_TRUE(TransferDisk::write(files, "second", target));
    EXPECT_EQ(test::readFile(target), "second");
    EXPECT_EQ(test::namesIn(root / "a" / "b"), std::vector<std::string>{"c.json"});
}

TEST_F(TransferDiskFiles, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path target = root / "c.json";
    ASSERT_TRUE(TransferDisk::write(files, "old", target));
    for (FileOperation operation : {FileOperation::write, FileOperation::sync, FileOperation::rename}) {
        // A fresh wrapper for each round makes the first call of this operation fail, whatever
        // earlier rounds did. The rounds share one target, so each needs the one before to have
        // left "old" in place.
        FaultInjectingFileSystem faulty(files);
        faulty.failNth(operation, 1);
        EXPECT_FALSE(TransferDisk::write(faulty, "new", target));
        EXPECT_EQ(test::readFile(target), "old");
        EXPECT_EQ(test::namesIn(root.path()), std::vector<std::string>{"c.json"});
    }
}

TEST_F(TransferDiskFiles, ATemporaryFileThatCannotBeMadeNamesItsCause) {
    const fs::path target = root / "c.json";
    ASSERT_TRUE(TransferDisk::write(files, "old", target));
    struct Case {
        int errorNumber;
        HandoffError expected;
    };
    const Case cases[] = {
        {ENOSPC, LocalHandoffError::storageFull},
        {EDQUOT, LocalHandoffError::storageFull},
        {EACCES, FileError::system(FileOperation::open, EACCES, {})},
        {EROFS, FileError::system(FileOperation::open, EROFS, {})},
    };
    for (const Case& c : cases) {
        FaultInjectingFileSystem faulty(files);
        // Opening the temporary file fails with the case's errno. A full disk and an exhausted
        // quota both become storageFull, while EACCES and EROFS stay system errors of the open
        // step.
        faulty.failNth(FileOperation::open, 1, c.errorNumber);
        const auto written = TransferDisk::write(faulty, "new", target);
        ASSERT_FALSE(written) << c.errorNumber;
        EXPECT_EQ(handoffMessage(written.error()), handoffMessage(c.expected)) << c.errorNumber;
        EXPECT_EQ(test::readFile(target), "old");
        EXPECT_EQ(test::namesIn(root.path()), std::vector<std::string>{"c.json"});
    }
    EXPECT_EQ(handoffMessage(LocalHandoffError::storageFull),
              "There is not enough space to safely save this recording.");
}

TEST_F(TransferDiskFiles, BoundedReadRefusals) {
    test::writeFile(root / "ten", "0123456789");
    test::writeFile(root / "empty", "");
    fs::create_symlink(root / "ten", root / "link");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(*TransferDisk::read(files, root / "ten", 10), "0123456789");
    // The limit is inclusive: ten bytes pass with 10 and are refused with 9.
    EXPECT_EQ(TransferDisk::read(files, root / "ten", 9).error(), kInvalidPacket);
    // A limit of 100 rules out size as the cause. The link leads to a readable file, so it is
    // refused for being a link; a plain blocking open of the fifo would hang, as it has no writer.
    for (const char* name : {"empty", "link", "fifo", "missing"}) {
        EXPECT_EQ(TransferDisk::read(files, root / name, 100).error(), kInvalidPacket) << name;
    }
    EXPECT_EQ(TransferDisk::read(files, root.path(), 100).error(), kInvalidPacket);
    // Ten bytes would fit under the largest limit, so there it is the limit itself that is
    // refused.
    for (std::int64_t limit : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(TransferDisk::read(files, root / "ten", limit).error(), kInvalidPacket) << limit;
    }
}

TEST_F(TransferDiskFiles, CreateDirectoryAndStorage) {
    FaultInjectingFileSystem counting(files);
    ASSERT_TRUE(TransferDisk::createDirectory(counting, root / "x" / "y"));
    // Both x and y are new, which gives two folder syncs; the repeat finds them in place and adds
    // none.
    EXPECT_EQ(counting.calls(FileOperation::syncFolder), 2);
    ASSERT_TRUE(TransferDisk::createDirectory(counting, root / "x" / "y"));
    EXPECT_EQ(counting.calls(FileOperation::syncFolder), 2);
    test::writeFile(root / "file", "f");
    EXPECT_TRUE(std::holds_alternative<FileError>(TransferDisk::createDirectory(files, root / "file").error()));
    EXPECT_EQ(TransferDisk::createDirectory(files, "nowhere/at/all").error(),
              HandoffError(WatchTransferError::invalidCapture));
    EXPECT_FALSE(fs::exists("nowhere"));
    FaultInjectingFileSystem limited(files);
    // With exactly the margin free, a need of 0 bytes still passes and a need of 1 is one byte too
    // many.
    limited.reportAvailableSpace(TransferDisk::kStorageMargin);
    EXPECT_TRUE(TransferDisk::checkStorage(limited, root.path(), 0));
    EXPECT_EQ(TransferDisk::checkStorage(limited, root.path(), 1).error(),
              HandoffError(LocalHandoffError::storageFull));
    // This one asks the real disk, so the machine running the test needs at least the margin free.
    EXPECT_TRUE(TransferDisk::checkStorage(files, root.path(), 0));
    EXPECT_EQ(TransferDisk::checkStorage(files, root.path(), std::uint64_t{1} << 62).error(),
              HandoffError(LocalHandoffError::storageFull));
}

}  // namespace
}  // namespace nolt
