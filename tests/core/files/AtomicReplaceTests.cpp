#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

std::vector<std::string> everyName(FileSystem& files, const std::filesystem::path& folder) {
    return files.listFolder(folder, HiddenEntries::include).value();
}

TEST(AtomicReplace, WritesANewFileAndReplacesAnOldOne) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    auto target = folder / "meeting.json";

    ASSERT_TRUE(files.replaceAtomically(target, "{\"v\":1}"));
    EXPECT_EQ(readFile(target), "{\"v\":1}");
    auto first = files.status(target).value();

    ASSERT_TRUE(files.replaceAtomically(target, "{\"v\":2}"));
    EXPECT_EQ(readFile(target), "{\"v\":2}");
    // A new file took the name: readers' fingerprints see a new inode.
    EXPECT_NE(files.status(target)->inode, first.inode);
    EXPECT_EQ(files.status(target)->permissions & 0644, 0644u);
    EXPECT_EQ(everyName(files, folder.path()), std::vector<std::string>{"meeting.json"});
}

TEST(AtomicReplace, FailedStepLeavesTheOldFileIntactAndNoTemporaryFile) {
    struct Case {
        const char* name;
        FileOperation operation;
        int errorNumber;
    };
    const Case cases[] = {
        {"failed fsync", FileOperation::sync, EIO},
        {"failed write", FileOperation::write, ENOSPC},
        {"failed close", FileOperation::close, EIO},
        {"failed rename", FileOperation::rename, EXDEV},
    };
    // By path, and through the folder held open.
    for (const bool inOpenFolder : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(inOpenFolder ? "in the open folder" : "by path");
            TemporaryDirectory folder;
            PosixFileSystem disk;
            FaultInjectingFileSystem files(disk);
            auto target = folder / "settings.json";
            writeFile(target, "old and good");
            const FolderHandle held = files.openFolder(folder.path()).value();

            files.failNth(c.operation, 1, c.errorNumber);
            auto replaced = inOpenFolder ? files.replaceAtomicallyIn(held, "settings.json", "new")
                                         : files.replaceAtomically(target, "new");

            ASSERT_FALSE(replaced) << c.name;
            EXPECT_EQ(replaced.error().operation, c.operation) << c.name;
            EXPECT_EQ(replaced.error().errorNumber, c.errorNumber) << c.name;
            EXPECT_EQ(readFile(target), "old and good") << c.name;
            EXPECT_EQ(everyName(files, folder.path()), std::vector<std::string>{"settings.json"}) << c.name;
        }
    }
}

TEST(AtomicReplace, FailedFolderSyncIsReportedThoughTheNewContentIsInPlace) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    auto target = folder / "note.md";
    writeFile(target, "old");

    files.failNth(FileOperation::syncFolder, 1);
    auto replaced = files.replaceAtomically(target, "new");

    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().operation, FileOperation::syncFolder);
    EXPECT_EQ(readFile(target), "new");
}

TEST(AtomicReplace, UsesAHiddenExclusiveTemporaryNameInTheSameFolder) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    auto target = folder / "manifest.json";

    // Stop before the rename to look at the temporary file it leaves while writing.
    files.failNth(FileOperation::rename, 1);
    files.failNth(FileOperation::remove, 1);
    ASSERT_FALSE(files.replaceAtomically(target, "{}", 0600));

    auto names = everyName(files, folder.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".manifest.json.tmp-")) << names[0];
    EXPECT_EQ(names[0].size(), std::string(".manifest.json.tmp-").size() + 16);
    EXPECT_EQ(files.status(folder / names[0])->permissions, 0600u);
}

}  // namespace
}  // namespace nolt
