/*
 * Checks how PosixFileSystem gives, trades and takes away names in a real temporary folder:
 * renames that refuse a taken name, exchanges, symbolic and hard links, and exclusive creation.
 * Where the disk cannot be made to fail on demand, FaultInjectingFileSystem is put round it and
 * one numbered call is told to fail. The tests look both at what a call reports and at what the
 * names hold afterwards, reading contents back with helpers that do not go through the wrapper, so
 * its faults and call counts are left alone.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/files/RunningProgram.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

TEST(RenameNoReplace, RefusesAnExistingTargetAndLeavesBothNames) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    std::filesystem::create_directory(folder / ".staging-1");
    writeFile(folder / ".staging-1" / "manifest.json", "{}");
    writeFile(folder / "taken.txt", "someone else's");
    // A plain POSIX rename puts a folder in the place of an empty one without complaint, so this
    // target tells a real no-replace rename from one that only fails on a folder in use.
    std::filesystem::create_directory(folder / "Empty Bundle");

    // A file and an empty folder that appeared at the destination are both refused.
    for (auto target : {folder / "taken.txt", folder / "Empty Bundle"}) {
        auto moved = files.renameNoReplace(folder / ".staging-1", target);
        ASSERT_FALSE(moved) << target;
        EXPECT_TRUE(moved.error().alreadyExists()) << target;
        EXPECT_EQ(moved.error().path, target);
    }
    EXPECT_EQ(readFile(folder / "taken.txt"), "someone else's");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Empty Bundle"));

    // Both refusals left the staging folder where it was, so the same source can still be moved,
    // and its content goes with it.
    ASSERT_TRUE(files.renameNoReplace(folder / ".staging-1", folder / "Bundle"));
    EXPECT_EQ(readFile(folder / "Bundle" / "manifest.json"), "{}");
    EXPECT_FALSE(files.exists(folder / ".staging-1"));
}

TEST(RenameWithoutReplacing, WhereTheFileSystemHasNoSuchRenameAFileIsLinkedThenUnlinkedNeverReplacing) {
    // These two errors are taken to mean that the no-replace rename is not to be had here. Another
    // error, such as EIO in the next test, is passed on without trying a link.
    for (int refusal : {EINVAL, ENOSYS}) {
        TemporaryDirectory folder;
        PosixFileSystem disk;
        FaultInjectingFileSystem files(disk);
        writeFile(folder / ".new", "new");
        writeFile(folder / "taken", "someone else's");

        // Calls are numbered from the moment a fault is armed, so 1 is the next rename. A fault
        // fires once, which is why it is set again before the renames further down.
        files.failNth(FileOperation::rename, 1, refusal);
        auto onto = files.renameWithoutReplacing(folder / ".new", folder / "taken");
        ASSERT_FALSE(onto) << refusal;
        EXPECT_TRUE(onto.error().alreadyExists()) << refusal;
        EXPECT_EQ(onto.error().path, folder / "taken");
        EXPECT_EQ(readFile(folder / "taken"), "someone else's");
        EXPECT_EQ(readFile(folder / ".new"), "new");

        files.failNth(FileOperation::rename, 1, refusal);
        ASSERT_TRUE(files.renameWithoutReplacing(folder / ".new", folder / "free")) << refusal;
        EXPECT_EQ(readFile(folder / "free"), "new");
        EXPECT_FALSE(files.exists(folder / ".new"));
        // One link call met the taken name and one the free name. The count runs on for as long as
        // `files` lives, so it is read before the folder case adds to it.
        EXPECT_EQ(files.calls(FileOperation::link), 2);

        // A folder cannot be linked: the rename's refusal stands and nothing moved.
        std::filesystem::create_directory(folder / ".staging");
        files.failNth(FileOperation::rename, 1, refusal);
        auto folderMoved = files.renameWithoutReplacing(folder / ".staging", folder / "Bundle");
        ASSERT_FALSE(folderMoved);
        EXPECT_EQ(folderMoved.error().errorNumber, refusal);
        EXPECT_TRUE(std::filesystem::is_directory(folder / ".staging"));
        EXPECT_FALSE(files.exists(folder / "Bundle"));
    }
}

TEST(RenameWithoutReplacing, RenamesInOneStepWhereItCanAndPassesOtherFailuresOn) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(folder / ".new", "new");
    writeFile(folder / "taken", "someone else's");

    // With no fault armed the rename itself reports the taken name. The source stays, and the two
    // attempts below use it again.
    auto onto = files.renameWithoutReplacing(folder / ".new", folder / "taken");
    ASSERT_FALSE(onto);
    EXPECT_TRUE(onto.error().alreadyExists());
    EXPECT_EQ(readFile(folder / "taken"), "someone else's");

    files.failNth(FileOperation::rename, 1, EIO);
    EXPECT_EQ(files.renameWithoutReplacing(folder / ".new", folder / "free").error().errorNumber, EIO);
    EXPECT_FALSE(files.exists(folder / "free"));

    ASSERT_TRUE(files.renameWithoutReplacing(folder / ".new", folder / "free"));
    EXPECT_EQ(readFile(folder / "free"), "new");
    // Neither the taken name nor EIO led to a link. The temporary folder must lie on a file system
    // that has the no-replace rename for this to hold.
    EXPECT_EQ(files.calls(FileOperation::link), 0);
}

TEST(Exchange, TradesTwoFoldersNamesAndChangesNothingWhenOneIsMissing) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    std::filesystem::create_directory(folder / "Nolt");
    writeFile(folder / "Nolt" / "version", "old");
    std::filesystem::create_directory(folder / ".staged");
    writeFile(folder / ".staged" / "version", "new");

    // Both names exist before and after: the old folder is not deleted but ends up under the
    // staged name, where the caller still has it.
    ASSERT_TRUE(files.exchange(folder / ".staged", folder / "Nolt"));
    EXPECT_EQ(readFile(folder / "Nolt" / "version"), "new");
    EXPECT_EQ(readFile(folder / ".staged" / "version"), "old");

    auto missing = files.exchange(folder / "absent", folder / "Nolt");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().notFound());
    EXPECT_EQ(missing.error().operation, FileOperation::rename);
    EXPECT_EQ(readFile(folder / "Nolt" / "version"), "new");
}

TEST(SymbolicLink, KeepsItsTextAsGivenAndNeverReplacesAName) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    // The text is relative and names a file that does not exist, so storing it unchanged is the
    // only way to pass: resolving it or checking the target would fail here.
    ASSERT_TRUE(files.createSymbolicLink("libnolt.so.1.0", folder / "libnolt.so.1"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "libnolt.so.1"), "libnolt.so.1.0");
    EXPECT_TRUE(files.linkStatus(folder / "libnolt.so.1")->isSymbolicLink());

    auto again = files.createSymbolicLink("elsewhere", folder / "libnolt.so.1");
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().alreadyExists());
    EXPECT_EQ(again.error().operation, FileOperation::link);
    EXPECT_EQ(std::filesystem::read_symlink(folder / "libnolt.so.1"), "libnolt.so.1.0");
}

TEST(ReadLink, GivesALinksStoredTextHoweverLongAndRefusesAFile) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    // 605 characters. readlink cuts a text that does not fit its buffer without reporting an
    // error, so the reader has to notice a full buffer and try again with more room.
    const std::string longText = std::string(600, 'n') + "/nolt";
    ASSERT_TRUE(files.createSymbolicLink(longText, folder / "long"));
    EXPECT_EQ(files.readLink(folder / "long"), std::filesystem::path(longText));

    writeFile(folder / "plain", "");
    auto plain = files.readLink(folder / "plain");
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().errorNumber, EINVAL);
    EXPECT_EQ(plain.error().operation, FileOperation::resolve);
}

TEST(RunningProgram, IsThisProgramAndNothingWhenItsLinkCannotBeRead) {
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    const std::optional<std::filesystem::path> program = runningProgram(files);
    ASSERT_TRUE(program);
    // This is the name of the test executable itself, so renaming the build target breaks the
    // check.
    EXPECT_EQ(program->filename(), "test_core_files");
    files.failNth(FileOperation::resolve, 1, EACCES);
    EXPECT_EQ(runningProgram(files), std::nullopt);
}

TEST(Rename, ReplacesAnExistingFile) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "nolt.log", "current");
    writeFile(folder / "nolt.1.log", "older");
    ASSERT_TRUE(files.rename(folder / "nolt.log", folder / "nolt.1.log"));
    EXPECT_EQ(readFile(folder / "nolt.1.log"), "current");
    EXPECT_FALSE(files.exists(folder / "nolt.log"));
}

TEST(HardLinkPublish, PublishesOnceAndNeverReplacesAPublishedName) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    auto partial = folder / ".4C1B0E2A-0000-4000-8000-000000000001.partial";
    auto published = folder / "4C1B0E2A-0000-4000-8000-000000000001.json";

    auto file = files.createExclusive(partial, 0644).value();
    ASSERT_TRUE(file->append("{\"request\":1}"));
    // Synced before it gets its public name, so that the name does not appear ahead of the content
    // it stands for.
    ASSERT_TRUE(file->sync());
    ASSERT_TRUE(files.link(partial, published));
    // The content has two names by now, so taking one away leaves the published one whole. It also
    // matters for the next step: writing to a partial name that still shared the file would change
    // what was published.
    ASSERT_TRUE(files.removeFile(partial));
    EXPECT_EQ(readFile(published), "{\"request\":1}");

    writeFile(partial, "{\"request\":2}");
    auto again = files.link(partial, published);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().alreadyExists());
    EXPECT_EQ(readFile(published), "{\"request\":1}");
}

TEST(ExclusiveCreate, FailsWhenTheNameExistsWhateverItNames) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    writeFile(folder / "file", "kept");
    // An ordinary creating open would follow this link and make "nowhere". An exclusive one counts
    // the link itself as the existing name, which the last check confirms.
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
    for (auto path : {folder / "file", folder / "dangling"}) {
        auto created = files.createExclusive(path, 0644);
        ASSERT_FALSE(created) << path;
        EXPECT_TRUE(created.error().alreadyExists()) << path;
    }
    EXPECT_EQ(readFile(folder / "file"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
}

}  // namespace
}  // namespace nolt
