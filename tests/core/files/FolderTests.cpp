#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

TEST(CreateFolder, CreatesMissingParentsWithTheModeAndAcceptsAnExistingFolder) {
    TemporaryDirectory root;
    PosixFileSystem files;
    auto done = root / "library" / "local" / "requests" / "done";
    ASSERT_TRUE(files.createFolder(done, 0700));
    EXPECT_TRUE(files.status(done)->isDirectory());
    EXPECT_EQ(files.status(root / "library")->permissions, 0700u);
    EXPECT_TRUE(files.createFolder(done, 0755));

    writeFile(root / "file", "");
    auto blocked = files.createFolder(root / "file", 0755);
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().alreadyExists());
    auto under = files.createFolder(root / "file" / "sub", 0755);
    ASSERT_FALSE(under);
    EXPECT_EQ(under.error().errorNumber, ENOTDIR);
}

TEST(ListFolder, ListsSortedNamesAndCanSkipHiddenOnes) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    for (const char* name : {"b.json", ".a.json.tmp-1", "A.json", ".staging"}) writeFile(folder / name, "");
    std::filesystem::create_directory(folder / "meetings");

    EXPECT_EQ(files.listFolder(folder.path(), HiddenEntries::include),
              (std::vector<std::string>{".a.json.tmp-1", ".staging", "A.json", "b.json", "meetings"}));
    EXPECT_EQ(files.listFolder(folder.path(), HiddenEntries::skip),
              (std::vector<std::string>{"A.json", "b.json", "meetings"}));
    EXPECT_TRUE(files.listFolder(folder / "missing", HiddenEntries::skip).error().notFound());
}

TEST(RemoveTree, RemovesEverythingButNeverFollowsALink) {
    TemporaryDirectory root;
    PosixFileSystem files;
    auto keep = root / "keep";
    std::filesystem::create_directories(keep);
    writeFile(keep / "precious.txt", "keep me");
    auto staging = root / ".staging";
    std::filesystem::create_directories(staging / "audio" / "deep");
    writeFile(staging / "audio" / "deep" / "mic.m4a", "aac");
    writeFile(staging / ".hidden", "");
    std::filesystem::create_directory_symlink(keep, staging / "audio" / "linked-folder");
    std::filesystem::create_symlink(keep / "precious.txt", staging / "linked-file");

    ASSERT_TRUE(files.removeTree(staging));
    EXPECT_FALSE(files.exists(staging));
    EXPECT_EQ(readFile(keep / "precious.txt"), "keep me");

    // A link given as the tree itself is removed as a link.
    std::filesystem::create_directory_symlink(keep, root / "link-to-keep");
    ASSERT_TRUE(files.removeTree(root / "link-to-keep"));
    EXPECT_FALSE(files.exists(root / "link-to-keep"));
    EXPECT_EQ(readFile(keep / "precious.txt"), "keep me");

    EXPECT_TRUE(files.removeTree(root / "missing").error().notFound());
}

TEST(RemoveTree, StopsAtTheFirstFailure) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TemporaryDirectory root;
    PosixFileSystem files;
    auto meeting = root / "M";
    std::filesystem::create_directories(meeting / "locked");
    writeFile(meeting / "locked" / "a", "");
    chmod((meeting / "locked").c_str(), 0500);

    auto removed = files.removeTree(meeting);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().errorNumber, EACCES);
    EXPECT_TRUE(files.exists(meeting / "locked" / "a"));
}

TEST(FileStatus, ReportsSizeNanosecondTimesIdentityAndKind) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "meeting.json", "12345");
    timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 123'456'789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / "meeting.json").c_str(), times, 0), 0);
    std::filesystem::create_symlink(folder / "meeting.json", folder / "link.json");

    FileStatus file = files.status(folder / "meeting.json").value();
    EXPECT_TRUE(file.isRegular());
    EXPECT_EQ(file.size, 5u);
    EXPECT_EQ(file.modified, 1'700'000'000.0 + 123'456'789 / 1e9);
    EXPECT_NE(file.inode, 0u);

    EXPECT_EQ(files.status(folder / "link.json").value(), file);
    FileStatus link = files.linkStatus(folder / "link.json").value();
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_NE(link.inode, file.inode);
    EXPECT_TRUE(files.status(folder.path())->isDirectory());
    EXPECT_TRUE(files.status(folder / "missing").error().notFound());
}

TEST(SyncFolder, SyncsFoldersAndFilesAndReportsFailures) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(folder / "mic-0001.aac", "frames");
    EXPECT_TRUE(files.syncFolder(folder.path()));
    EXPECT_TRUE(files.syncFile(folder / "mic-0001.aac"));
    EXPECT_TRUE(files.syncFile(folder / "missing.aac").error().notFound());
    EXPECT_EQ(files.syncFolder(folder / "mic-0001.aac").error().errorNumber, ENOTDIR);

    files.failNth(FileOperation::sync, 1, EIO);
    EXPECT_EQ(files.syncFile(folder / "mic-0001.aac").error().errorNumber, EIO);
}

}  // namespace
}  // namespace nolt
