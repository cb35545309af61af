// The audio check's private folders: made for this user alone, never reused, and the leftovers
// of earlier runs removed while anything that is not ours stays.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "app/capture/AudioCheckFolder.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/StorageTestSupport.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Both folders are still held when their paths are compared, so the second check has to get a name
// of its own.
TEST(AudioCheckFolder, EachCheckGetsAFolderOnlyThisUserCanOpen) {
    test::TemporaryDirectory temporary;
    PosixFileSystem disk;
    const std::expected<AudioCheckFolder::Folder, FileError> first = AudioCheckFolder::create(disk, temporary.path());
    const std::expected<AudioCheckFolder::Folder, FileError> second = AudioCheckFolder::create(disk, temporary.path());
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(first->path, second->path);
    EXPECT_TRUE(first->path.filename().string().starts_with("nolt-capture-test-"));
    struct stat status {};
    ASSERT_EQ(::stat(first->path.c_str(), &status), 0);
    // The mask leaves the permission bits of owner, group and others; 0700 gives everything to the
    // owner and nothing to the rest.
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    EXPECT_EQ(status.st_uid, ::getuid());
}

TEST(AudioCheckFolder, LeftoversOfEarlierRunsGoAndNothingElse) {
    test::TemporaryDirectory temporary;
    PosixFileSystem disk;
    // Only the path is kept. The Folder itself ends with this statement and lets go of its hold,
    // which is what turns the directory into a leftover.
    const fs::path left = AudioCheckFolder::create(disk, temporary.path()).value().path;
    std::ofstream(left / "microphone-S-000.m4a") << "voice";
    // The prefix alone marks a directory as a leftover, even if it was made in another way.
    fs::create_directory(temporary / "nolt-capture-test-other");
    fs::create_directory(temporary / "unrelated");
    std::ofstream(temporary / "nolt-capture-test-file") << "a file, not a folder";
    fs::create_directory(temporary / "elsewhere");
    std::ofstream(temporary / "elsewhere" / "keep") << "kept";
    // A link with the right prefix that points to a directory. Following it would delete the file
    // behind it, which has to survive.
    fs::create_directory_symlink(temporary / "elsewhere", temporary / "nolt-capture-test-link");

    // The two are the folder with the recording in it and the empty one with the prefix. The plain
    // file and the link are not counted.
    EXPECT_EQ(AudioCheckFolder::removeLeftovers(disk, temporary.path()), 2);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(temporary / "nolt-capture-test-other"));
    EXPECT_TRUE(fs::exists(temporary / "unrelated"));
    EXPECT_TRUE(fs::exists(temporary / "nolt-capture-test-file"));
    EXPECT_TRUE(fs::exists(temporary / "elsewhere" / "keep"));
    EXPECT_EQ(AudioCheckFolder::removeLeftovers(disk, temporary.path()), 0);
}

// Another copy of the app launching or quitting sweeps the same temporary folder.
TEST(AudioCheckFolder, TheFolderOfACheckThatRunsStaysUntilItsCheckLetsGo) {
    test::TemporaryDirectory temporary;
    PosixFileSystem disk;
    // Optional, so that the hold can be dropped in the middle of the test.
    std::optional<AudioCheckFolder::Folder> running = AudioCheckFolder::create(disk, temporary.path()).value();
    std::ofstream(running->path / "microphone-S-000.m4a") << "voice";
    EXPECT_EQ(AudioCheckFolder::removeLeftovers(disk, temporary.path()), 0);
    EXPECT_TRUE(fs::exists(running->path / "microphone-S-000.m4a"));
    // Copied first, because the reset below destroys the Folder that owns the path.
    const fs::path path = running->path;
    // Stands for the end of the check: the same sweep that returned 0 before now removes the
    // folder.
    running.reset();
    EXPECT_EQ(AudioCheckFolder::removeLeftovers(disk, temporary.path()), 1);
    EXPECT_FALSE(fs::exists(path));
}

// The sweep of another copy may come while a new check's folder is made, before its lock is held.
TEST(AudioCheckFolder, AFolderBeingMadeIsNeverSwept) {
    test::TemporaryDirectory temporary;
    PosixFileSystem disk;
    test::HookedFileSystem files(disk);
    std::optional<int> swept;
    // Puts a whole sweep into the moment between making the folder and locking it. The sweep uses
    // the plain file system, so its own locks do not call this hook again.
    files.beforeLockExclusively = [&](const std::filesystem::path&) {
        if (!swept) swept = AudioCheckFolder::removeLeftovers(disk, temporary.path());
    };
    const std::expected<AudioCheckFolder::Folder, FileError> made = AudioCheckFolder::create(files, temporary.path());
    ASSERT_TRUE(made.has_value()) << made.error().message();
    // Also fails if the hook never ran, since an empty optional is not equal to 0.
    EXPECT_EQ(swept, 0);
    EXPECT_TRUE(made->path.filename().string().starts_with("nolt-capture-test-"));
    // The finished folder is the only entry, so making it leaves nothing else behind.
    EXPECT_EQ(test::entriesOf(temporary.path()), std::set<std::string>{made->path.filename().string()});
    EXPECT_EQ(AudioCheckFolder::removeLeftovers(disk, temporary.path()), 0);
    EXPECT_TRUE(fs::is_directory(made->path));
}

TEST(AudioCheckFolder, TheTemporaryFolderIsAnAbsoluteTMPDIROrTmp) {
    const char* saved = std::getenv("TMPDIR");
    // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string restore = saved ? saved : "";
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(AudioCheckFolder::temporaryFolder(), "/var/tmp");
    ::setenv("TMPDIR", "relative", 1);
    // A relative path would depend on the working directory, so it is passed over for /tmp.
    EXPECT_EQ(AudioCheckFolder::temporaryFolder(), "/tmp");
    // A variable that was not set before has to be removed again; setting it to an empty text
    // would not be the same for later tests.
    if (saved) {
        ::setenv("TMPDIR", restore.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace nolt
