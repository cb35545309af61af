/*
 * Checks the exclusive file lock, the access and permission calls, and how the fault-injecting
 * wrapper treats these and a few related calls. A lock is held by an object and ends with it, so
 * the scopes in the lock tests are part of what they check. The wrapper has no operation of its
 * own for each call: locking counts as open, exchanging as rename, and checking access as status,
 * and faults have to be armed accordingly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;
using test::writeFile;

TEST(LockExclusively, CreatesTheFileAndRefusesASecondHolderUntilTheFirstIsGone) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    const auto path = folder / "library.lock";
    {
        auto first = files.lockExclusively(path);
        ASSERT_TRUE(first) << first.error().message();
        EXPECT_TRUE(first->status().isRegular());
        // An equal inode shows that the lock is on the file now found under this name.
        EXPECT_EQ(first->status().inode, files.linkStatus(path)->inode);

        // The first holder is in this same process, so the lock belongs to the object and not to
        // the process. The attempt fails at once and does not wait.
        auto second = files.lockExclusively(path);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().errorNumber, EWOULDBLOCK);
        EXPECT_EQ(second.error().path, path);

        // A moved lock still holds.
        FileLock moved = std::move(*first);
        EXPECT_FALSE(files.lockExclusively(path));
    }
    // Both first and moved ended with the block above, which released the lock. The file itself
    // stays and can be locked again.
    EXPECT_TRUE(files.lockExclusively(path));
    EXPECT_TRUE(files.exists(path));
}

TEST(LockExclusively, RefusesASymbolicLinkAndAMissingFolder) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "target", "");
    std::filesystem::create_symlink(folder / "target", folder / "link.lock");
    auto linked = files.lockExclusively(folder / "link.lock");
    ASSERT_FALSE(linked);
    // The link is refused although its target is a file that could be locked.
    EXPECT_EQ(linked.error().errorNumber, ELOOP);

    auto missing = files.lockExclusively(folder / "absent" / "library.lock");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().notFound());
}

TEST(CheckAccess, SaysWhetherThisProcessMayWriteOrExecute) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "tool", "#!/bin/sh\n");
    EXPECT_TRUE(files.checkAccess(folder / "tool", FileAccess::write));
    auto notExecutable = files.checkAccess(folder / "tool", FileAccess::execute);
    ASSERT_FALSE(notExecutable);
    EXPECT_EQ(notExecutable.error().operation, FileOperation::status);

    EXPECT_FALSE(files.isExecutableFile(folder / "tool"));
    // Read and execute for the owner, without write, turns both answers from above round.
    ASSERT_TRUE(files.setPermissions(folder / "tool", 0500));
    EXPECT_EQ(files.status(folder / "tool")->permissions, 0500u);
    EXPECT_TRUE(files.checkAccess(folder / "tool", FileAccess::execute));
    EXPECT_TRUE(files.isExecutableFile(folder / "tool"));
    // A folder may be entered, but it is no program.
    EXPECT_TRUE(files.checkAccess(folder.path(), FileAccess::execute));
    EXPECT_FALSE(files.isExecutableFile(folder.path()));
    // The superuser may write whatever the mode says, so this holds only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(files.checkAccess(folder / "tool", FileAccess::write));
    }

    EXPECT_TRUE(files.checkAccess(folder / "absent", FileAccess::write).error().notFound());
    auto unset = files.setPermissions(folder / "absent", 0755);
    ASSERT_FALSE(unset);
    EXPECT_EQ(unset.error().operation, FileOperation::setPermissions);
    EXPECT_EQ(unset.error().message(), "Nolt could not set the permissions of a file: No such file or directory.");
}

TEST(FaultInjection, TheNewPrimitivesFailAtTheirOperationsWithoutReachingTheDisk) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(folder / "a", "a");
    writeFile(folder / "b", "b");

    files.failNth(FileOperation::open, 1, EACCES);
    EXPECT_EQ(files.lockExclusively(folder / "x.lock").error().errorNumber, EACCES);
    EXPECT_FALSE(disk.exists(folder / "x.lock"));
    // The fault was used up by the first try. This lock is a temporary and is released at the end
    // of the statement.
    EXPECT_TRUE(files.lockExclusively(folder / "x.lock"));

    files.failNth(FileOperation::rename, 1, EXDEV);
    EXPECT_EQ(files.exchange(folder / "a", folder / "b").error().errorNumber, EXDEV);
    EXPECT_EQ(test::readFile(folder / "a"), "a");
    // The two files trade names in one step, so from here on "a" holds what "b" held.
    EXPECT_TRUE(files.exchange(folder / "a", folder / "b"));
    EXPECT_EQ(test::readFile(folder / "a"), "b");

    files.failNth(FileOperation::link, 1, EEXIST);
    EXPECT_EQ(files.createSymbolicLink("a", folder / "to-a").error().errorNumber, EEXIST);
    EXPECT_FALSE(disk.exists(folder / "to-a"));

    files.failNth(FileOperation::status, 1, EROFS);
    EXPECT_EQ(files.checkAccess(folder / "a", FileAccess::write).error().errorNumber, EROFS);
    // Set directly on the disk, this gives a known mode whatever the umask was, and the wrapper
    // does not count it.
    ASSERT_TRUE(disk.setPermissions(folder / "a", 0644));
    files.failNth(FileOperation::setPermissions, 1, EPERM);
    EXPECT_EQ(files.setPermissions(folder / "a", 0600).error().errorNumber, EPERM);
    EXPECT_EQ(disk.status(folder / "a")->permissions, 0644u);
    // The one call counted is the one that failed.
    EXPECT_EQ(files.calls(FileOperation::setPermissions), 1);
}

}  // namespace
}  // namespace nolt
