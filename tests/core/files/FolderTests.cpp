/*
 * Checks how PosixFileSystem makes, lists, inspects, syncs and removes folders, mostly in fresh
 * temporary folders arranged with std::filesystem so that the setup does not rest on the code
 * under test. Much of it concerns symbolic links: where they are followed, where they are refused,
 * and where they are handled as entries of their own. Calls that take an OpenFolder are held
 * against their counterparts that take a path. FaultInjectingFileSystem comes in where folder
 * syncs have to be counted or made to fail.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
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
    // The mode goes to the parents made on the way as well, not only to the last folder.
    EXPECT_EQ(files.status(root / "library")->permissions, 0700u);
    EXPECT_TRUE(files.createFolder(done, 0755));

    writeFile(root / "file", "");
    // An existing folder is a success, but another kind of file under that name is an error, since
    // the caller could not use it as a folder.
    auto blocked = files.createFolder(root / "file", 0755);
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().alreadyExists());
    auto under = files.createFolder(root / "file" / "sub", 0755);
    ASSERT_FALSE(under);
    // Here the file stands in the middle of the path, which is reported differently from a file at
    // its end.
    EXPECT_EQ(under.error().errorNumber, ENOTDIR);
}

TEST(CreateFolderDurably, SyncsTheParentOfEveryFolderItMakes) {
    TemporaryDirectory root;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    auto done = root / "library" / "local" / "requests";
    ASSERT_TRUE(files.createFolderDurably(done, 0700));
    EXPECT_TRUE(disk.status(done)->isDirectory());
    EXPECT_EQ(disk.status(root / "library")->permissions, 0700u);
    // Three folders are made, library, local and requests, and each new name is made durable by
    // syncing the folder holding it: the root, library and local.
    EXPECT_EQ(files.calls(FileOperation::syncFolder), 3);
    // An existing folder: only its parent is synced again.
    ASSERT_TRUE(files.createFolderDurably(done, 0700));
    EXPECT_EQ(files.calls(FileOperation::syncFolder), 4);

    // The library folder exists by now, so the first sync after arming is the one that follows
    // making meetings.
    files.failNth(FileOperation::syncFolder, 1, EIO);
    auto unsynced = files.createFolderDurably(root / "library" / "meetings");
    ASSERT_FALSE(unsynced);
    // The error names the step that failed, which tells a failed sync apart from a folder that
    // could not be made.
    EXPECT_EQ(unsynced.error().operation, FileOperation::syncFolder);
    writeFile(root / "file", "");
    EXPECT_TRUE(files.createFolderDurably(root / "file").error().alreadyExists());
}

TEST(CreateFolderDurably, RefusesASymbolicLinkBelowTheFolderItStaysWithin) {
    struct Case {
        const char* name;
        const char* link;  // relative to the library, pointing outside it
        bool refused;
    };
    const Case cases[] = {
        {"the local folder is a link", "local", true},
        {"the request folder is a link", "local/requests", true},
        {"the done folder is a link", "local/requests/done", true},
        {"real folders", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory root;
        PosixFileSystem files;
        const auto library = root / "library";
        const auto outside = root / "outside";
        std::filesystem::create_directories(outside);
        // Everything above the link is made as real folders, so only the last part of c.link is a
        // link. In the case without a link not even library exists, and the call has to make it.
        if (c.link) {
            const auto link = library / c.link;
            std::filesystem::create_directories(link.parent_path());
            std::filesystem::create_directory_symlink(outside, link);
        }
        // The third argument sets where checking for links begins: every part below library must
        // be a real folder, while library itself and what lies above it may be reached through
        // links.
        auto made = files.createFolderDurably(library / "local" / "requests" / "done", 0700, library);
        EXPECT_EQ(!made, c.refused);
        if (!made) {
            EXPECT_EQ(made.error().reason, FileErrorReason::symbolicLink);
        }
        // With local as the link, following it would have left a requests folder in here.
        EXPECT_TRUE(std::filesystem::is_empty(outside));
    }
    // The library folder itself may be a link.
    TemporaryDirectory root;
    // Now the link is the boundary folder itself, so the call goes through it and the new folder
    // turns up under real.
    PosixFileSystem files;
    std::filesystem::create_directories(root / "real");
    std::filesystem::create_directory_symlink(root / "real", root / "library");
    EXPECT_TRUE(files.createFolderDurably(root / "library" / "local", 0700, root / "library"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "real" / "local"));
}

TEST(ListFolder, ListsSortedNamesAndCanSkipHiddenOnes) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    for (const char* name : {"b.json", ".a.json.tmp-1", "A.json", ".staging"}) writeFile(folder / name, "");
    std::filesystem::create_directory(folder / "meetings");

    // Names sort by byte value, with "." before capitals and capitals before small letters, so
    // "A.json" comes ahead of "b.json". Folders are listed among the files.
    EXPECT_EQ(files.listFolder(folder.path(), HiddenEntries::include),
              (std::vector<std::string>{".a.json.tmp-1", ".staging", "A.json", "b.json", "meetings"}));
    // A leading dot is what makes a name hidden, whether it belongs to a temporary file or
    // anything else.
    EXPECT_EQ(files.listFolder(folder.path(), HiddenEntries::skip),
              (std::vector<std::string>{"A.json", "b.json", "meetings"}));
    EXPECT_TRUE(files.listFolder(folder / "missing", HiddenEntries::skip).error().notFound());
}

TEST(ListFolderIn, ListsTheFolderItOpenedAsListFolderDoes) {
    struct Case {
        const char* name;
        // What happens to the folder's path after it was opened.
        void (*afterOpen)(const std::filesystem::path& root);
        std::optional<std::vector<std::string>> included;  // none: fails with ENOENT
        std::vector<std::string> skipped;
    };
    const Case cases[] = {
        {"left as it is",
         [](const std::filesystem::path&) {},
         std::vector<std::string>{".a.json.tmp-1", ".staging", "A.json", "audio", "b.json"},
         {"A.json", "audio", "b.json"}},
        {"moved away and a link to another folder put in its place",
         [](const std::filesystem::path& root) {
             // The opened folder keeps its identity through the rename. Looking the path up again
             // would list outside.json instead.
             std::filesystem::rename(root / "meeting", root / "moved");
             std::filesystem::create_directory(root / "other");
             writeFile(root / "other" / "outside.json", "");
             std::filesystem::create_directory_symlink(root / "other", root / "meeting");
         },
         std::vector<std::string>{".a.json.tmp-1", ".staging", "A.json", "audio", "b.json"},
         {"A.json", "audio", "b.json"}},
        {"removed",
         [](const std::filesystem::path& root) { std::filesystem::remove_all(root / "meeting"); },
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory root;
        PosixFileSystem files;
        const auto folder = root / "meeting";
        std::filesystem::create_directories(folder / "audio");
        for (const char* name : {"b.json", ".a.json.tmp-1", "A.json", ".staging"}) writeFile(folder / name, "");
        // The folder is opened before its path is disturbed, since each case asks what the open
        // folder still shows afterwards.
        const OpenFolder opened = files.openFolder(folder).value();
        c.afterOpen(root.path());

        const auto included = files.listFolderIn(opened, HiddenEntries::include);
        // Linux answers ENOENT when a removed folder is read through a descriptor still open on
        // it, so this must come back as an error and not as an empty list.
        if (!c.included) {
            ASSERT_FALSE(included);
            EXPECT_TRUE(included.error().notFound());
            continue;
        }
        EXPECT_EQ(included, *c.included);
        // Listed again from the first name, not from where the last listing ended.
        EXPECT_EQ(files.listFolderIn(opened, HiddenEntries::skip), c.skipped);
        // A third listing shows that skipping hidden names was a matter of that one call and left
        // nothing behind in the open folder.
        EXPECT_EQ(files.listFolderIn(opened, HiddenEntries::include), *c.included);
    }
}

// A recording under an open meeting folder is looked at as status looks at its whole path:
// links followed, a missing name not found; a path that leaves the folder's names is refused.
TEST(StatusIn, SaysWhatStatusSaysOfThePathUnderTheFolder) {
    TemporaryDirectory root;
    PosixFileSystem files;
    const auto folder = root / "meeting";
    std::filesystem::create_directories(folder / "audio");
    writeFile(folder / "audio" / "track-0.m4a", "abc");
    writeFile(root / "elsewhere.m4a", "abcdef");
    std::filesystem::create_symlink(root / "elsewhere.m4a", folder / "audio" / "linked.m4a");
    const OpenFolder opened = files.openFolder(folder).value();
    // These stand for a plain file, a link leading out of the folder, a folder, a missing name,
    // and a name below a missing folder.
    for (const char* relative : {"audio/track-0.m4a", "audio/linked.m4a", "audio", "audio/missing.m4a", "missing/x"}) {
        SCOPED_TRACE(relative);
        const auto in = files.statusIn(opened, relative);
        const auto whole = files.status(folder / relative);
        ASSERT_EQ(in.has_value(), whole.has_value());
        if (!whole) {
            EXPECT_TRUE(in.error().notFound());
            continue;
        }
        EXPECT_EQ(in->size, whole->size);
        // The inode shows that both calls reached the same file: for linked.m4a that is
        // elsewhere.m4a, six bytes long, and not the link.
        EXPECT_EQ(in->inode, whole->inode);
        EXPECT_EQ(in->isDirectory(), whole->isDirectory());
    }
    // POSIX calls that take a folder descriptor ignore it when the path is absolute, so such a
    // path would be looked up outside the folder. An empty one names nothing in it.
    for (const char* refused : {"", "/etc/passwd"}) {
        SCOPED_TRACE(refused);
        const auto in = files.statusIn(opened, refused);
        ASSERT_FALSE(in);
        EXPECT_EQ(in.error().errorNumber, EINVAL);
    }
    // Through the fault-injecting wrapper, a fault on the whole path is met as status meets it.
    FaultInjectingFileSystem faulty(files);
    // The fault is armed with the whole path, while statusIn gets only the open folder and a
    // relative name. The wrapper has to join the two to find the match, even for a folder it did
    // not open itself.
    faulty.failOn(folder / "audio" / "track-0.m4a", EIO);
    const auto failed = faulty.statusIn(opened, "audio/track-0.m4a");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().errorNumber, EIO);
    faulty.clearFaults();
    EXPECT_EQ(faulty.statusIn(opened, "audio/track-0.m4a")->size, 3u);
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
    // One link to a folder and one to a file lie inside the tree. The removal must take the links
    // away without touching what they point to.
    std::filesystem::create_directory_symlink(keep, staging / "audio" / "linked-folder");
    std::filesystem::create_symlink(keep / "precious.txt", staging / "linked-file");

    ASSERT_TRUE(files.removeTree(staging));
    EXPECT_FALSE(files.exists(staging));
    EXPECT_EQ(readFile(keep / "precious.txt"), "keep me");

    // A link given as the tree itself is removed as a link.
    std::filesystem::create_directory_symlink(keep, root / "link-to-keep");
    // Even here, where the path given leads to a full folder, only the link goes.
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
    // Mode 0500 lets the folder be listed and entered but not changed, so unlinking the file in it
    // is what fails.
    chmod((meeting / "locked").c_str(), 0500);

    auto removed = files.removeTree(meeting);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().errorNumber, EACCES);
    EXPECT_TRUE(files.exists(meeting / "locked" / "a"));
}

TEST(RemoveTree, StopsAtTheFirstFailureAlsoForTheSuperuser) {
    // Root passes every permission check, but not the limit on open descriptors: the removal
    // holds one per folder level, so a tree deeper than the descriptors left fails part-way.
    TemporaryDirectory root;
    PosixFileSystem files;
    auto meeting = root / "M";
    auto deepest = meeting;
    // With M itself this makes a chain of seventeen nested folders.
    for (int level = 0; level < 16; ++level) deepest /= "d";
    std::filesystem::create_directories(deepest);
    writeFile(deepest / "a", "");
    int open = 0;
    // The count includes the descriptor that the iterator itself holds while it runs.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++open;

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // Only the soft limit is lowered, so it can be raised again without privilege. If 4
    // descriptors were counted, the limit is 8 and numbers 3 to 7 remain: five for seventeen
    // levels.
    tight.rlim_cur = static_cast<rlim_t>(open + 4);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    auto removed = files.removeTree(meeting);
    // The limit goes back before the result is checked, because the checks and the clean-up of the
    // folder may need descriptors of their own.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().errorNumber, EMFILE);
    // Nothing past the failure is tried: the deepest file and every folder above it stay.
    EXPECT_TRUE(files.exists(deepest / "a"));
    EXPECT_TRUE(files.exists(meeting));
}

TEST(FileStatus, ReportsSizeNanosecondTimesIdentityAndKind) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "meeting.json", "12345");
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second sets the
    // modification time.
    timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 123'456'789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / "meeting.json").c_str(), times, 0), 0);
    std::filesystem::create_symlink(folder / "meeting.json", folder / "link.json");

    FileStatus file = files.status(folder / "meeting.json").value();
    EXPECT_TRUE(file.isRegular());
    EXPECT_EQ(file.size, 5u);
    // A double of this size has steps of about 0.24 microseconds, so the nanoseconds are rounded.
    // Exact equality holds because the expected value is worked out in the same form, seconds plus
    // nanoseconds / 1e9.
    EXPECT_EQ(file.modified, 1'700'000'000.0 + 123'456'789 / 1e9);
    EXPECT_NE(file.inode, 0u);

    // The whole status is compared, so a followed link cannot be told from its target.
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
    // A plain file is refused here, although syncFile accepts the same path.
    EXPECT_EQ(files.syncFolder(folder / "mic-0001.aac").error().errorNumber, ENOTDIR);

    // syncFile counts as FileOperation::sync and not as syncFolder. The syncs above came before
    // arming and do not use up the count.
    files.failNth(FileOperation::sync, 1, EIO);
    EXPECT_EQ(files.syncFile(folder / "mic-0001.aac").error().errorNumber, EIO);
}

}  // namespace
}  // namespace nolt
