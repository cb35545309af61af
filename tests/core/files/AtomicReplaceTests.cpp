/*
 * Checks that a file is replaced whole or not at all: the new content goes to a hidden temporary
 * file beside the target, is synced, and takes the name by a rename, after which the folder is
 * synced. The same steps are tested by path, through a folder held open, and for many files at
 * once with shared syncs. A fault-injecting layer over the real file system makes a chosen step
 * fail, or drops what was not synced as a power loss would. Errors before the rename keep the old
 * file; a failed folder sync is reported with the new content already in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/files/TemporarySibling.h"

#include <optional>
#include <string_view>
#include <utility>

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

// Lists hidden names too, so a leftover temporary file, which starts with a dot, breaks the
// comparisons made with this list. They compare vectors and so depend on the order of the listing
// as well.
std::vector<std::string> everyName(FileSystem& files, const std::filesystem::path& folder) {
    return files.listFolder(folder, HiddenEntries::include).value();
}

TEST(AtomicReplace, WritesANewFileAndReplacesAnOldOne) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    auto target = folder / "meeting.json";

    ASSERT_TRUE(files.replaceAtomically(target, "{\"v\":1}"));
    EXPECT_EQ(readFile(target), "{\"v\":1}");
    // Taken before the second replacement, as afterwards the name leads to another file and this
    // inode can't be looked up by it.
    auto first = files.status(target).value();

    ASSERT_TRUE(files.replaceAtomically(target, "{\"v\":2}"));
    EXPECT_EQ(readFile(target), "{\"v\":2}");
    // A new file took the name: readers' fingerprints see a new inode.
    EXPECT_NE(files.status(target)->inode, first.inode);
    // No mode was passed, so this is the default: readable and writable by the owner alone.
    EXPECT_EQ(files.status(target)->permissions, 0600u);
    EXPECT_EQ(everyName(files, folder.path()), std::vector<std::string>{"meeting.json"});
}

TEST(AtomicReplace, FailedStepLeavesTheOldFileIntactAndNoTemporaryFile) {
    struct Case {
        const char* name;
        FileOperation operation;
        int errorNumber;
    };
    // All four steps come no later than the rename, so the target still has its old content when
    // one of them fails. Each has its own error number, which shows that the caller gets the error
    // of that very step.
    const Case cases[] = {
        {"failed fsync", FileOperation::sync, EIO},
        {"failed write", FileOperation::write, ENOSPC},
        {"failed close", FileOperation::close, EIO},
        {"failed rename", FileOperation::rename, EXDEV},
    };
    // By path, and through the folder held open.
    for (const bool inOpenFolder : {false, true}) {
        // Every case gets a new folder and a new fault layer, so neither files nor counts carry
        // over.
        for (const Case& c : cases) {
            SCOPED_TRACE(inOpenFolder ? "in the open folder" : "by path");
            TemporaryDirectory folder;
            PosixFileSystem disk;
            FaultInjectingFileSystem files(disk);
            auto target = folder / "settings.json";
            writeFile(target, "old and good");
            // Opened before the fault is set, so the fault can only strike the replacement itself.
            const OpenFolder held = files.openFolder(folder.path()).value();

            files.failNth(c.operation, 1, c.errorNumber);
            auto replaced = inOpenFolder ? files.replaceAtomicallyIn(held, "settings.json", "new")
                                         : files.replaceAtomically(target, "new");

            ASSERT_FALSE(replaced) << c.name;
            // Removing the temporary file comes after the failure and must not put its own result
            // in place of the first error.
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

    // The folder is synced after the rename. When that fails the name already leads to the new
    // file, and the error tells the caller only that the change may not outlast a power loss.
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
    // The clean-up after the failed rename has to fail as well, or it would delete the temporary
    // file this test wants to see.
    files.failNth(FileOperation::remove, 1);
    ASSERT_FALSE(files.replaceAtomically(target, "{}", 0600));

    auto names = everyName(files, folder.path());
    // The target did not exist before and the rename failed, so the temporary file is the only
    // entry.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".manifest.json.tmp-")) << names[0];
    // The prefix has 19 characters and 16 hexadecimal digits follow, 35 in all for this target.
    EXPECT_EQ(names[0].size(), std::string(".manifest.json.tmp-").size() + 16);
    EXPECT_EQ(files.status(folder / names[0])->permissions, 0600u);
    // The name the writer left is the one its rule recognises, for the file it replaces.
    EXPECT_EQ(TemporarySibling::targetOf(names[0]), "manifest.json");
}

TEST(AtomicReplace, ItsTemporaryNameIsToldFromLookAlikes) {
    // The target is what stands between the leading dot and the marker before the digits, so it
    // may contain dots itself, as meeting.backup.json does. A near miss must give no target, or a
    // user's own file could be taken for a leftover.
    const std::pair<const char*, std::optional<std::string_view>> cases[] = {
        {".meeting.json.tmp-0123456789abcdef", "meeting.json"},
        {".meeting.backup.json.tmp-fedcba9876543210", "meeting.backup.json"},
        {"meeting.json.tmp-0123456789abcdef", std::nullopt},    // not hidden
        {".meeting.json.tmp-0123456789ABCDEF", std::nullopt},   // upper-case digits
        {".meeting.json.tmp-0123456789abcde", std::nullopt},    // fifteen digits
        {".meeting.json.tmp-0123456789abcdef0", std::nullopt},  // seventeen
        {".meeting.json.tmp-notes-for-later", std::nullopt},
        {".tmp-0123456789abcdef", std::nullopt},  // no name before the marker
        {".meeting.json.temp-0123456789abcdef", std::nullopt},
    };
    for (const auto& [name, target] : cases) {
        EXPECT_EQ(TemporarySibling::targetOf(name), target) << name;
    }
}

TEST(OpenFolder, ReplacesAFileInsideTheOpenFolderAndLeavesNoTemporaryFile) {
    TemporaryDirectory root;
    PosixFileSystem files;
    std::filesystem::create_directory(root / "local");
    writeFile(root / "local" / "ask.json", "old");

    std::expected<OpenFolder, FileError> local = files.openFolder(root / "local");
    ASSERT_TRUE(local) << local.error().message();
    // The first name exists and is replaced, the second is created; the same call does both.
    ASSERT_TRUE(files.replaceAtomicallyIn(*local, "ask.json", "new"));
    ASSERT_TRUE(files.replaceAtomicallyIn(*local, "saved-actions.json", "first", 0600));

    EXPECT_EQ(readFile(root / "local" / "ask.json"), "new");
    EXPECT_EQ(files.status(root / "local" / "saved-actions.json")->permissions & 0777, 0600u);
    EXPECT_EQ(everyName(files, root / "local"), (std::vector<std::string>{"ask.json", "saved-actions.json"}));
}

// Another program renames the folder away and puts a link to elsewhere at its name after the
// folder was checked and opened: the write stays in the folder that was opened.
TEST(OpenFolder, ALinkSwappedInForTheFolderAfterItWasOpenedIsNeverFollowed) {
    TemporaryDirectory root;
    PosixFileSystem files;
    std::filesystem::create_directory(root / "local");
    std::filesystem::create_directory(root / "elsewhere");
    writeFile(root / "elsewhere" / "ask.json", "not ours");

    std::expected<OpenFolder, FileError> local = files.openFolder(root / "local");
    ASSERT_TRUE(local);
    // An open folder is tied to the folder itself and not to its name, so the handle goes on
    // leading to what is now called "moved".
    std::filesystem::rename(root / "local", root / "moved");
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "local");

    ASSERT_TRUE(files.replaceAtomicallyIn(*local, "ask.json", "ours"));
    // The rename must go through the handle too. By path it would find the link and rename the
    // other folder's ask.json.
    ASSERT_TRUE(files.renameIn(*local, "ask.json", "ask.json.unreadable"));

    EXPECT_EQ(readFile(root / "elsewhere" / "ask.json"), "not ours");
    EXPECT_EQ(everyName(files, root / "elsewhere"), std::vector<std::string>{"ask.json"});
    EXPECT_EQ(readFile(root / "moved" / "ask.json.unreadable"), "ours");
    // A link already there when the folder is opened is refused.
    std::expected<OpenFolder, FileError> linked = files.openFolder(root / "local");
    // Opening looks at the name anew, so the link that had no effect on the older handle is met
    // here and refused.
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().reason, FileErrorReason::symbolicLink);
}

TEST(OpenFolder, RefusesWhatIsNotAFolderAndNamesThatLeaveIt) {
    TemporaryDirectory root;
    PosixFileSystem files;
    writeFile(root / "file", "x");
    std::filesystem::create_directory(root / "local");

    EXPECT_EQ(files.openFolder(root / "file").error().errorNumber, ENOTDIR);
    EXPECT_EQ(files.openFolder(root / "missing").error().errorNumber, ENOENT);

    OpenFolder local = files.openFolder(root / "local").value();
    // A name must be one plain component. "../file" is the case that would reach a real file, the
    // one outside the folder.
    for (const std::string name : {"", ".", "..", "../file", "sub/name"}) {
        EXPECT_EQ(files.createExclusiveIn(local, name, 0644).error().errorNumber, EINVAL) << name;
        // There is no "file" inside the folder, yet the error is EINVAL and not ENOENT: the new
        // name is checked before the source is looked for.
        EXPECT_EQ(files.renameIn(local, "file", name).error().errorNumber, EINVAL) << name;
        EXPECT_EQ(files.removeFileIn(local, name).error().errorNumber, EINVAL) << name;
    }
    EXPECT_EQ(readFile(root / "file"), "x");
    // A link at the name inside is neither followed by a create nor replaced by its target.
    std::filesystem::create_symlink(root / "file", root / "local" / "link");
    // The link itself takes up the name, so an exclusive create fails whether or not its target
    // exists.
    EXPECT_EQ(files.createExclusiveIn(local, "link", 0644).error().errorNumber, EEXIST);
    // Removes the link and not the file it points to, as the next line confirms.
    ASSERT_TRUE(files.removeFileIn(local, "link"));
    EXPECT_EQ(readFile(root / "file"), "x");
}

// Reads inside the open folder are bounded and refuse a link at the name; a replacement puts a
// file in the link's place and leaves its target alone.
TEST(OpenFolder, ReadsWithinTheBoundAndNeverThroughALinkAtTheName) {
    TemporaryDirectory root;
    PosixFileSystem files;
    OpenFolder folder = files.openFolder(root.path()).value();
    ASSERT_TRUE(files.replaceAtomicallyIn(folder, "data.json", "two"));
    EXPECT_EQ(*files.readFileIn(folder, "data.json", 10), "two");
    // "two" has three bytes. Over the bound the read fails as a whole and does not return the
    // first two bytes.
    EXPECT_EQ(files.readFileIn(folder, "data.json", 2).error().reason, FileErrorReason::tooLarge);

    TemporaryDirectory elsewhere;
    writeFile(elsewhere / "secret", "private");
    std::filesystem::create_symlink(elsewhere / "secret", root / "linked.json");
    EXPECT_EQ(files.readFileIn(folder, "linked.json", 100).error().reason, FileErrorReason::symbolicLink);
    // A rename replaces the entry at the name, so the link gives way to a regular file. Writing
    // through the name would have changed the file in the other folder.
    ASSERT_TRUE(files.replaceAtomicallyIn(folder, "linked.json", "mine"));
    EXPECT_EQ(readFile(elsewhere / "secret"), "private") << "the link is replaced, not followed";
    EXPECT_EQ(readFile(root / "linked.json"), "mine");
}

// The power-loss model covers the descriptor-relative calls: a replacement whose folder sync
// failed is undone, one that synced survives.
TEST(OpenFolder, APowerLossKeepsOnlyWhatTheFolderSyncCovered) {
    TemporaryDirectory root;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    OpenFolder folder = files.openFolder(root.path()).value();

    ASSERT_TRUE(files.replaceAtomicallyIn(folder, "kept.json", "kept"));
    // The count starts here: the sync that covered kept.json is already past, so the first one
    // from now on belongs to lost.json.
    files.failNth(FileOperation::syncFolder, 1);
    ASSERT_FALSE(files.replaceAtomicallyIn(folder, "lost.json", "lost"));
    // Plays the power loss: the rename of lost.json was not covered by a successful folder sync
    // and is undone, while kept.json was covered before.
    ASSERT_TRUE(files.dropUnsyncedData());

    EXPECT_EQ(everyName(files, root.path()), std::vector<std::string>{"kept.json"});
    EXPECT_EQ(readFile(root / "kept.json"), "kept");
}

// Many files of one folder with one sync of the file system and one of the folder in all: each
// is replaced whole, and a power loss right after keeps them all.
TEST(ReplaceEach, ReplacesEveryFileWithTwoSyncsInAllAndKeepsThemThroughAPowerLoss) {
    TemporaryDirectory root;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(root / "a.json", "old a");
    OpenFolder folder = files.openFolder(root.path()).value();
    // Only a.json exists, so the batch replaces one file and creates two.
    const std::vector<FileSystem::Replacement> replacements{{"a.json", "new a"}, {"b.json", "new b"}, {"c.json", "c"}};

    // Both kinds of sync are counted from here, so that only the batch's own are measured.
    const int syncs = files.calls(FileOperation::sync) + files.calls(FileOperation::syncFolder);
    const std::vector<std::expected<void, FileError>> results = files.replaceEachAtomicallyIn(folder, replacements);

    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) EXPECT_TRUE(result);
    // One sync of the file system covers the content of all the files and one of the folder covers
    // all the renames. One file at a time would take a sync of the file and one of the folder for
    // each, six for three files.
    EXPECT_EQ(files.calls(FileOperation::sync) + files.calls(FileOperation::syncFolder) - syncs, 2);
    ASSERT_TRUE(files.dropUnsyncedData());
    EXPECT_EQ(readFile(root / "a.json"), "new a");
    EXPECT_EQ(readFile(root / "b.json"), "new b");
    EXPECT_EQ(readFile(root / "c.json"), "c");
    EXPECT_EQ(files.status(root / "b.json")->permissions, 0600u);
    EXPECT_EQ(everyName(files, root.path()), (std::vector<std::string>{"a.json", "b.json", "c.json"}));
}

// A step that fails leaves the files it reached as they were and no temporary file; the others
// are replaced all the same, but for a failed sync of the file system, which replaces none.
TEST(ReplaceEach, AFailedStepKeepsTheOldContentOfWhatItReachedAndNoTemporaryFile) {
    struct Case {
        const char* name;
        FileOperation operation;
        int nth;
        std::vector<bool> replaced;
    };
    // The number picks the file, as each step runs once for each file in the order given: the
    // second write belongs to b.json, so a.json and c.json are still replaced. The sync is shared
    // and comes before the renames, so its failure leaves all three old.
    const Case cases[] = {
        {"the second file's write", FileOperation::write, 2, {true, false, true}},
        {"the first file's close", FileOperation::close, 1, {false, true, true}},
        {"the third file's rename", FileOperation::rename, 3, {true, true, false}},
        {"the sync of the file system", FileOperation::sync, 1, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory root;
        PosixFileSystem disk;
        FaultInjectingFileSystem files(disk);
        for (const char* name : {"a.json", "b.json", "c.json"}) writeFile(root / name, "old");
        OpenFolder folder = files.openFolder(root.path()).value();
        const std::vector<FileSystem::Replacement> replacements{
            {"a.json", "new"}, {"b.json", "new"}, {"c.json", "new"}};

        files.failNth(c.operation, c.nth);
        const std::vector<std::expected<void, FileError>> results = files.replaceEachAtomicallyIn(folder, replacements);

        // There is one result for each replacement, in the order of the request, and the index
        // below relies on that.
        ASSERT_EQ(results.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(results[index].has_value(), c.replaced[index]) << index;
            EXPECT_EQ(readFile(root / replacements[index].name), c.replaced[index] ? "new" : "old") << index;
        }
        // The three names and nothing else: the temporary file of the failed step is gone as well.
        EXPECT_EQ(everyName(files, root.path()), (std::vector<std::string>{"a.json", "b.json", "c.json"}));
    }
}

TEST(ReplaceEach, AFailedFolderSyncIsReportedForEveryFileThoughTheNewContentIsInPlace) {
    TemporaryDirectory root;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    OpenFolder folder = files.openFolder(root.path()).value();
    const std::vector<FileSystem::Replacement> replacements{{"a.json", "a"}, {"b.json", "b"}};

    // The folder sync is shared and comes after all the renames, so its failure can't be put down
    // to one file and is given as the result of each.
    files.failNth(FileOperation::syncFolder, 1);
    const std::vector<std::expected<void, FileError>> results = files.replaceEachAtomicallyIn(folder, replacements);

    for (const auto& result : results) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().operation, FileOperation::syncFolder);
    }
    EXPECT_EQ(readFile(root / "a.json"), "a");
    // An empty batch is allowed and gives an empty list of results.
    EXPECT_TRUE(files.replaceEachAtomicallyIn(folder, {}).empty());
}

}  // namespace
}  // namespace nolt
