/*
 * Checks against a real temporary folder that the library's write lock admits one holder at a
 * time, and that a lock file which cannot be opened is reported as a file error rather than as a
 * library in use.
 */
#include "core/storage/LibraryWriteLock.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

TEST(LibraryWriteLock, TakesTheLockInAFolderItMakesAndRefusesASecondHolder) {
    test::TemporaryDirectory library;
    PosixFileSystem files;
    const std::filesystem::path local = library / "local";
    std::expected<LibraryWriteLock, StorageError> first = LibraryWriteLock::acquire(files, local);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_TRUE(files.exists(local / LibraryWriteLock::fileName));
    // The first lock is still in scope here, so the refusal comes from a live holder within this
    // same process.
    std::expected<LibraryWriteLock, StorageError> second = LibraryWriteLock::acquire(files, local);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, StorageError::Kind::libraryInUse);
}

TEST(LibraryWriteLock, AFailingLockFileIsAFileErrorNotAnotherHolder) {
    test::TemporaryDirectory library;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    files.failNth(FileOperation::open, 1, EACCES);
    std::expected<LibraryWriteLock, StorageError> refused = LibraryWriteLock::acquire(files, library / "local");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, StorageError::Kind::file);
    ASSERT_TRUE(refused.error().fileError);
    EXPECT_EQ(refused.error().fileError->errorNumber, EACCES);
    EXPECT_EQ(refused.error().fileError->path, library / "local" / LibraryWriteLock::fileName);
    // Only the first open was set to fail, so this attempt succeeds and shows that the refusal
    // left nothing held.
    EXPECT_TRUE(LibraryWriteLock::acquire(files, library / "local"));
}

}  // namespace
}  // namespace nolt
