/*
 * Checks the wrapper that stands between a caller and a real PosixFileSystem and makes storage go
 * wrong on demand. It keeps track of what was synced, so that dropUnsyncedData can put the disk
 * into the state a crash would leave. Apart from that, faults can be armed for an operation or a
 * path, and clearFaults takes them away again. The tests arrange files with writeFile, which goes
 * past the wrapper, and read the outcome straight from the disk, so neither step is counted or
 * made to fail.
 */
#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
    ASSERT_TRUE(files.syncFolder(folder.path()));  // the name is durable, its bytes are not
    ASSERT_TRUE(segment->append("never synced"));
    // No sync follows this call, yet its content outlives the drop, because the replacement syncs
    // the file and its folder itself.
    ASSERT_TRUE(files.replaceAtomically(folder / "meeting.json", "{}"));

    ASSERT_TRUE(files.dropUnsyncedData());
    // The journal goes back to its length at the last sync. The bytes that were there before the
    // wrapper opened it count as durable.
    EXPECT_EQ(readFile(journal), "before\nsynced\n");
    EXPECT_EQ(readFile(folder / "segment.aac"), "");
    EXPECT_EQ(readFile(folder / "meeting.json"), "{}");
}

TEST(FaultInjection, AFileSystemSyncMakesEveryFileAndNameDurableAndCanFail) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the sync fails" : "the sync succeeds");
        TemporaryDirectory root;
        PosixFileSystem disk;
        FaultInjectingFileSystem files(disk);
        const auto folder = root / "staging" / "audio";
        ASSERT_TRUE(files.createFolder(folder, 0755));
        auto file = files.createExclusive(folder / "microphone-001.m4a", 0644).value();
        ASSERT_TRUE(file->append("recorded"));
        // Closing is not syncing: in the failing round the file is lost although it was closed
        // without error.
        ASSERT_TRUE(file->close());
        // syncFileSystem is counted as FileOperation::sync, so a fault armed for that operation is
        // what it meets.
        if (fails) files.failNth(FileOperation::sync, 1, EIO);

        // The one call on staging has to cover the file's bytes, its name in audio, and the names
        // of audio and staging themselves, since nothing else was synced.
        EXPECT_EQ(files.syncFileSystem(root / "staging").has_value(), !fails);
        ASSERT_TRUE(files.dropUnsyncedData());
        EXPECT_EQ(std::filesystem::exists(folder / "microphone-001.m4a"), !fails);
        if (!fails) {
            EXPECT_EQ(readFile(folder / "microphone-001.m4a"), "recorded");
        }
    }
}

TEST(FaultInjection, CrashForgetsNamesThatNoLaterFolderSyncCovered) {
    struct Case {
        const char* name;
        bool syncFileFolder;  // the folder holding the file is synced after the file is made
        bool durableFolder;   // its folder is made with createFolderDurably
        // Both syncs are needed: a file whose own name is durable is still lost when the name of a
        // folder above it is.
        bool survives;
    };
    const Case cases[] = {
        {"file and folder synced", true, true, true},
        {"folder made without syncing its parent", true, false, false},
        {"file's own name never synced", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory root;
        PosixFileSystem disk;
        FaultInjectingFileSystem files(disk);
        const auto folder = root / "meetings" / "A";
        // createFolder leaves the new names meetings and A unsynced, so in the second case the
        // crash takes them away and the file with them.
        const auto made = c.durableFolder ? files.createFolderDurably(folder) : files.createFolder(folder, 0755);
        ASSERT_TRUE(made);
        auto file = files.createExclusive(folder / "capture-journal.jsonl", 0644).value();
        ASSERT_TRUE(file->append("line\n"));
        // The bytes are synced in every case, which leaves only the names to decide the outcome.
        ASSERT_TRUE(file->sync());
        if (c.syncFileFolder) {
            ASSERT_TRUE(files.syncFolder(folder));
        }

        ASSERT_TRUE(files.dropUnsyncedData());
        EXPECT_EQ(std::filesystem::exists(folder / "capture-journal.jsonl"), c.survives);
        if (c.survives) {
            EXPECT_EQ(readFile(folder / "capture-journal.jsonl"), "line\n");
        }
        // Only names this object made are forgotten.
        EXPECT_TRUE(std::filesystem::is_directory(root.path()));
    }
}

TEST(FaultInjection, CrashMovesAnUnsyncedRenameBackAndKeepsAReplacedName) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(folder / "request.json", "pending");
    ASSERT_TRUE(files.createFolder(folder / "done", 0755));
    // This makes the name done durable, so the drop undoes the rename into it but keeps the
    // folder.
    ASSERT_TRUE(files.syncFolder(folder.path()));
    ASSERT_TRUE(files.rename(folder / "request.json", folder / "done" / "request.json"));
    writeFile(folder / "meeting.json", "old");
    // Counting starts at arming, so the folder sync above is not counted and 1 means the one
    // inside replaceAtomically.
    files.failNth(FileOperation::syncFolder, 1, EIO);
    // The folder sync comes after the new file has taken the name. The call therefore reports a
    // failure although the new content is already in place, and a caller must not read the error
    // as "nothing changed".
    ASSERT_FALSE(files.replaceAtomically(folder / "meeting.json", "new"));

    ASSERT_TRUE(files.dropUnsyncedData());
    EXPECT_EQ(readFile(folder / "request.json"), "pending");
    EXPECT_FALSE(std::filesystem::exists(folder / "done" / "request.json"));
    EXPECT_EQ(readFile(folder / "meeting.json"), "new");
    // Comparing the whole listing also shows that no temporary file of the replacement stays
    // behind.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"done", "meeting.json", "request.json"}));
}

TEST(FaultInjection, CountsFromArmingAndPersistentFaultsLastUntilCleared) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    auto file = files.openForAppending(folder / "log").value();
    ASSERT_TRUE(file->append("1"));

    // The append of "1" came before arming and does not count, so the second write is "3". This
    // kind of fault fires once, and "4" goes through again.
    files.failNth(FileOperation::write, 2, EIO);
    EXPECT_TRUE(file->append("2"));
    EXPECT_FALSE(file->append("3"));
    EXPECT_TRUE(file->append("4"));

    // Starting at the first write from now, every write fails until the faults are cleared, so
    // both "5" and "6" are refused.
    files.failFrom(FileOperation::write, 1, ENOSPC);
    EXPECT_EQ(file->append("5").error().errorNumber, ENOSPC);
    EXPECT_EQ(file->append("6").error().errorNumber, ENOSPC);
    files.clearFaults();
    EXPECT_TRUE(file->append("7"));
    EXPECT_EQ(readFile(folder / "log"), "1247");
    // Failed calls count too: seven appends were tried, and the three that failed left no byte in
    // the file. Arming and clearing do not reset this total.
    EXPECT_EQ(files.calls(FileOperation::write), 7);
}

// A kill at the second rename: that rename and every later call of any kind do nothing, as
// in a process that died there, until the faults are cleared.
TEST(FaultInjection, AKillFailsItsCallAndEveryLaterOneUntilCleared) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(folder / "a", "a");
    writeFile(folder / "b", "b");
    // Only renames move this count, so the createFolder between the two renames still succeeds.
    files.killAt(FileOperation::rename, 2);
    EXPECT_TRUE(files.rename(folder / "a", folder / "a2"));
    EXPECT_TRUE(files.createFolder(folder / "made", 0755));
    EXPECT_FALSE(files.rename(folder / "b", folder / "b2"));
    EXPECT_FALSE(files.createFolder(folder / "after", 0755));
    // Calls that only read are refused as well, although a2 is there on the disk.
    EXPECT_FALSE(files.linkStatus(folder / "a2"));
    EXPECT_FALSE(files.removeFile(folder / "a2"));
    EXPECT_FALSE(files.readFile(folder / "a2", 10));
    files.clearFaults();
    // The removal refused above never reached the disk, so the file is still there once calls go
    // through again.
    EXPECT_EQ(files.readFile(folder / "a2", 10), "a");
    EXPECT_EQ(readFile(folder / "b"), "b");
    EXPECT_FALSE(std::filesystem::exists(folder / "after"));
}

// A path made to fail is gone for every operation that names it, however it is spelt, while
// the files beside it stay; clearing the faults brings it back.
TEST(FaultInjection, APathMadeToFailIsGoneUntilCleared) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    writeFile(folder / "demo.m4a", "audio");
    writeFile(folder / "other.m4a", "audio");

    // No error number is given here, and the failure then looks like a missing file, ENOENT.
    files.failOn(folder / "demo.m4a");
    EXPECT_EQ(files.status(folder / "sub" / ".." / "demo.m4a").error().errorNumber, ENOENT);
    EXPECT_FALSE(files.exists(folder / "demo.m4a"));
    EXPECT_EQ(files.openForReading(folder / "demo.m4a", SymbolicLinks::follow).error().errorNumber, ENOENT);
    EXPECT_TRUE(files.exists(folder / "other.m4a"));

    files.clearFaults();
    EXPECT_TRUE(files.status(folder / "demo.m4a"));
}

}  // namespace
}  // namespace nolt
