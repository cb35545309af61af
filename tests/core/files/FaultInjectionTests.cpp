#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

TEST(FaultInjection, CrashDropsWhatWasWrittenAfterTheLastSync) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    auto journal = folder / "journal.jsonl";
    writeFile(journal, "before\n");

    auto file = files.openForAppending(journal).value();
    ASSERT_TRUE(file->append("synced\n"));
    ASSERT_TRUE(file->sync());
    ASSERT_TRUE(file->append("lost\n"));
    auto segment = files.createExclusive(folder / "segment.aac", 0644).value();
    ASSERT_TRUE(segment->append("never synced"));
    ASSERT_TRUE(files.replaceAtomically(folder / "meeting.json", "{}"));

    ASSERT_TRUE(files.dropUnsyncedData());
    EXPECT_EQ(readFile(journal), "before\nsynced\n");
    EXPECT_EQ(readFile(folder / "segment.aac"), "");
    EXPECT_EQ(readFile(folder / "meeting.json"), "{}");
}

TEST(FaultInjection, CountsFromArmingAndPersistentFaultsLastUntilCleared) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    auto file = files.openForAppending(folder / "log").value();
    ASSERT_TRUE(file->append("1"));

    files.failNth(FileOperation::write, 2, EIO);
    EXPECT_TRUE(file->append("2"));
    EXPECT_FALSE(file->append("3"));
    EXPECT_TRUE(file->append("4"));

    files.failFrom(FileOperation::write, 1, ENOSPC);
    EXPECT_EQ(file->append("5").error().errorNumber, ENOSPC);
    EXPECT_EQ(file->append("6").error().errorNumber, ENOSPC);
    files.clearFaults();
    EXPECT_TRUE(file->append("7"));
    EXPECT_EQ(readFile(folder / "log"), "1247");
    EXPECT_EQ(files.calls(FileOperation::write), 7);
}

}  // namespace
}  // namespace nolt
