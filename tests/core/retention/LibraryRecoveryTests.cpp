// A backup or restore cut off at any step (the process killed, and the power lost with it),
// then the next launch: the library is whole, either as before or as restored, the person is
// told which, and nothing the interrupted work left behind stays.
#include "core/retention/LibraryBackupRecovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "BackupTestSupport.h"
#include "core/base/UUID.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/retention/LibraryRestoreJournal.h"

namespace nolt {
namespace {

using test::filesOf;
using test::makeTree;
using test::namesStartingWith;
using test::snapshot;
using test::TemporaryDirectory;
using test::writeFile;
using Restore = LibraryBackup::InterruptedWork::Restore;
namespace fs = std::filesystem;

const std::map<std::string, std::string> kRecoveryBackedUp{
    {"meetings/A/meeting.json", R"({"id":"A","v":1})"},
    {"meetings/A/audio/microphone-001.m4a", std::string(100'000, 'a')},
    {"meetings/B/meeting.json", R"({"id":"B"})"},
    {"settings.json", R"({"v":1})"},
    {"local/meeting-state/A.json", "{}"},
};
const std::map<std::string, std::string> kRecoveryCurrent{
    {"meetings/A/meeting.json", R"({"id":"A","v":2})"},
    {"meetings/C/meeting.json", R"({"id":"C"})"},
    {"settings.json", R"({"v":2})"},
    {"local/meeting-state/C.json", "{}"},
};

std::map<std::string, std::string> withThisMachine(std::map<std::string, std::string> files) {
    files.emplace("local/device.json", "this machine");
    files.emplace("models/m.gguf", "weights");
    return files;
}

struct InterruptedFixture {
    TemporaryDirectory root;
    PosixFileSystem disk;
    fs::path share = root / "share";
    fs::path library = share / "Nolt";
    fs::path backup = root / "Backup";

    InterruptedFixture() {
        makeTree(root / "source", kRecoveryBackedUp);
        FreedesktopTrash trash(disk, root / "Trash", ::getuid());
        LibraryBackup::CreateRequest request;
        request.libraryRoot = root / "source";
        request.destination = backup;
        request.now = Timestamp(1);
        EXPECT_TRUE(LibraryBackup::create(disk, trash, request));
        makeTree(library, withThisMachine(kRecoveryCurrent));
    }
    fs::path safetyCopy() const { return share / "Nolt (before restore 2025-03-05 140709)"; }
    // Everything hidden beside the library: journals, records, staging folders.
    std::vector<std::string> hidden() const { return namesStartingWith(share, "."); }
};

// The launch after a restore was cut off: the library is whole, restored (and the launch says
// it finished the restore, unless nothing was left to do) or as before (and it says it put it
// back), never empty or mixed; after a finished restore the previous content is whole in the
// safety copy, and no journal or staging folder is left.
Restore launchAfterTheCut(InterruptedFixture& f) {
    const bool journaled = fs::exists(LibraryRestoreJournal::location(f.library));
    const LibraryBackup::InterruptedWork work = LibraryBackup::recoverInterruptedWork(f.disk, f.library);
    const auto now = filesOf(snapshot(f.library));
    EXPECT_TRUE(f.hidden().empty()) << f.hidden().front();
    if (now == withThisMachine(kRecoveryBackedUp)) {
        EXPECT_TRUE(work.restore == Restore::finished || (!journaled && work.restore == Restore::none));
        EXPECT_EQ(filesOf(snapshot(f.safetyCopy())), kRecoveryCurrent);
    } else {
        EXPECT_EQ(now, withThisMachine(kRecoveryCurrent)) << "neither the previous library nor the restored one";
        EXPECT_TRUE(work.restore == Restore::rolledBack || (!journaled && work.restore == Restore::none));
        EXPECT_FALSE(fs::exists(f.safetyCopy()));
    }
    if (journaled) {
        EXPECT_NE(work.restore, Restore::none);
    }
    return work.restore;
}

// The process dies at the nth call of `operation` of the restore, and with `powerLoss`
// whatever was not synced is lost as well.
TEST(LibraryRecovery, ARestoreKilledAtEveryStepIsFinishedOrPutBackAtTheNextLaunch) {
    const FileOperation operations[] = {FileOperation::rename, FileOperation::sync, FileOperation::syncFolder,
                                        FileOperation::remove, FileOperation::createFolder};
    for (bool powerLoss : {false, true}) {
        for (FileOperation operation : operations) {
            int takenUp = 0;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(operation) << " call " << n
                                                << (powerLoss ? " with the power" : ""));
                InterruptedFixture f;
                FaultInjectingFileSystem files(f.disk);
                files.killAt(operation, n);
                const bool succeeded =
                    LibraryBackup::restore(files, test::restoreRequest(f.backup, f.library)).has_value();
                const bool killed = files.calls(operation) >= n;
                files.clearFaults();
                if (powerLoss) {
                    ASSERT_TRUE(files.dropUnsyncedData());
                }
                const Restore restore = launchAfterTheCut(f);
                takenUp += restore == Restore::finished || restore == Restore::rolledBack;
                if (!killed) {
                    EXPECT_TRUE(succeeded);
                    break;
                }
            }
            // Every operation is met while the swap runs, so some launch had a swap to take up.
            EXPECT_GT(takenUp, 0);
        }
    }
}

// A move of the swap fails, and the process dies one, two or three renames later: while the
// journal records that the swap is being taken back, or as the previous content comes back.
// The next launch finishes the swap or goes on taking it back.
TEST(LibraryRecovery, ARestoreKilledWhileItTakesItsSwapBackIsFinishedOrPutBackAtTheNextLaunch) {
    int putBack = 0;
    for (int later : {1, 2, 3}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "rename " << n << ", killed " << later << " later");
            InterruptedFixture f;
            FaultInjectingFileSystem files(f.disk);
            files.failNth(FileOperation::rename, n, EIO);
            files.killAt(FileOperation::rename, n + later);
            const bool succeeded = LibraryBackup::restore(files, test::restoreRequest(f.backup, f.library)).has_value();
            const bool failed = files.calls(FileOperation::rename) >= n;
            files.clearFaults();
            putBack += launchAfterTheCut(f) == Restore::rolledBack;
            if (!failed) {
                EXPECT_TRUE(succeeded);
                break;
            }
        }
    }
    EXPECT_GT(putBack, 0);
}

TEST(LibraryRecovery, TheNoticeSaysWhatTheLaunchDid) {
    LibraryBackup::InterruptedWork finished{
        .restore = Restore::finished, .safetyCopy = "/home/a/.local/share/Nolt (before restore 2025-03-05 140709)"};
    EXPECT_EQ(finished.notices(),
              std::vector<std::string>{
                  "The restore was interrupted. Nolt finished it, so your library now holds the backup. Your previous "
                  "library was kept in \u201CNolt (before restore 2025-03-05 140709)\u201D at "
                  "/home/a/.local/share/Nolt (before restore 2025-03-05 140709)."});
    LibraryBackup::InterruptedWork putBack{.restore = Restore::rolledBack, .freedBytes = 1'400'000'000};
    EXPECT_EQ(putBack.notices(),
              (std::vector<std::string>{
                  "The restore was interrupted. Nolt put your library back as it was before the restore.",
                  "Nolt removed what an interrupted backup or restore left behind, freeing 1.4 GB."}));
    EXPECT_TRUE(LibraryBackup::InterruptedWork().notices().empty());
}

// A restore cut off while it copied the backup never touched the library; its staging folder
// is removed by the next launch or the next restore, and the launch says how much came back.
TEST(LibraryRecovery, AStagingFolderLeftByARestoreIsRemovedByTheNextLaunchOrRestore) {
    for (bool byLaunch : {true, false}) {
        SCOPED_TRACE(byLaunch ? "launch" : "restore");
        InterruptedFixture f;
        const fs::path staging = f.share / (".Nolt-restore-" + UUID::random().text());
        makeTree(staging, {{"meetings/A/meeting.json", "12345"}, {"settings.json", "123"}});
        // Not a restore's: other names beside the library stay.
        const fs::path lookalike = f.share / ".Nolt-restore-notes";
        makeTree(lookalike, {{"mine.txt", "mine"}});
        if (byLaunch) {
            const auto work = LibraryBackup::recoverInterruptedWork(f.disk, f.library);
            EXPECT_EQ(work.restore, Restore::none);
            EXPECT_EQ(work.freedBytes, 8);
            EXPECT_EQ(filesOf(snapshot(f.library)), withThisMachine(kRecoveryCurrent));
        } else {
            ASSERT_TRUE(LibraryBackup::restore(f.disk, test::restoreRequest(f.backup, f.library)));
        }
        EXPECT_FALSE(fs::exists(staging));
        EXPECT_EQ(snapshot(lookalike), (std::map<std::string, std::string>{{"mine.txt", "mine"}}));
    }
}

// A journal that cannot be read, or that names folders that are not the restore's own, moves
// nothing and says so; the staging folder it may name stays too.
TEST(LibraryRecovery, AJournalNotItsOwnMovesNothing) {
    const std::string staging = ".Nolt-restore-" + UUID::random().text();
    const std::string head = R"j({"kind":"nolt-restore-journal",)j";
    const std::string journals[] = {
        "not json",
        head + R"j("staging":"../elsewhere","safetyCopy":"Nolt (before restore x)","step":"movingIn"})j",
        head + R"j("staging":")j" + staging + R"j(","safetyCopy":"../../home","step":"movingBack"})j",
        head + R"j("staging":")j" + staging + R"j(","safetyCopy":"Nolt (before restore x)","step":"later"})j",
    };
    for (const std::string& journal : journals) {
        SCOPED_TRACE(journal);
        InterruptedFixture f;
        makeTree(f.share / staging, {{"settings.json", "{}"}});
        writeFile(LibraryRestoreJournal::location(f.library), journal);
        const auto before = snapshot(f.root.path());
        const auto work = LibraryBackup::recoverInterruptedWork(f.disk, f.library);
        EXPECT_EQ(work.restore, Restore::failed);
        ASSERT_EQ(work.notices().size(), 1u);
        EXPECT_TRUE(work.notices()[0].starts_with("The restore was interrupted. Nolt could not read its record, "));
        EXPECT_EQ(snapshot(f.root.path()), before);
    }
}

struct KilledBackupCase {
    const char* name;
    FileOperation operation;
};

// The process dies at the nth call of `operation` of a backup. Its hidden working folder is
// removed by the next launch (which says how much space came back) or the next backup, and
// never anything of the person's at the destination.
TEST(LibraryRecovery, ABackupKilledAtEveryStepLeavesNothingAfterTheNextLaunchOrBackup) {
    const KilledBackupCase cases[] = {
        {"open", FileOperation::open}, {"rename", FileOperation::rename}, {"sync", FileOperation::sync}};
    for (const KilledBackupCase& c : cases) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << c.name << " call " << n);
            InterruptedFixture f;
            fs::create_directories(f.root / "Backups");
            makeTree(f.root / "Backups", {{"mine.txt", "mine"}});
            FreedesktopTrash trash(f.disk, f.root / "Trash", ::getuid());
            LibraryBackup::CreateRequest request;
            request.libraryRoot = f.library;
            request.destination = f.root / "Backups" / "Backup1";
            request.now = Timestamp(2);
            FaultInjectingFileSystem files(f.disk);
            files.killAt(c.operation, n);
            const bool made = LibraryBackup::create(files, trash, request).has_value();
            const bool killed = files.calls(c.operation) >= n;
            files.clearFaults();
            const auto partials = namesStartingWith(f.root / "Backups", ".Backup1.partial-");
            std::int64_t left = 0;
            for (const std::string& partial : partials) {
                for (const auto& [path, content] : snapshot(f.root / "Backups" / partial)) {
                    if (content != "<folder>") left += static_cast<std::int64_t>(content.size());
                }
            }
            if (n % 2 == 1) {
                const auto work = LibraryBackup::recoverInterruptedWork(f.disk, f.library);
                EXPECT_EQ(work.restore, Restore::none);
                EXPECT_EQ(work.freedBytes, left);
                EXPECT_EQ(work.notices().size(), left > 0 ? 1u : 0u);
            } else {
                request.destination = f.root / "Backups" / "Backup2";
                EXPECT_TRUE(LibraryBackup::create(f.disk, trash, request));
            }
            EXPECT_TRUE(namesStartingWith(f.root / "Backups", ".").empty());
            EXPECT_TRUE(f.hidden().empty());
            EXPECT_EQ(snapshot(f.root / "Backups" / "mine.txt").size(), 0u);
            EXPECT_TRUE(fs::exists(f.root / "Backups" / "mine.txt"));
            EXPECT_EQ(filesOf(snapshot(f.library)), withThisMachine(kRecoveryCurrent));
            if (!killed) {
                EXPECT_TRUE(made);
                break;
            }
        }
    }
}

// A working folder the record names but that holds more than a backup's own files is the
// person's now, and stays.
TEST(LibraryRecovery, AWorkingFolderWithThePersonsFilesInItStays) {
    InterruptedFixture f;
    const fs::path working = f.root / ("." + std::string("Backup1.partial-") + UUID::random().text());
    makeTree(working, {{"library/settings.json", "{}"}, {"notes.txt", "mine"}});
    ASSERT_TRUE(LibraryBackup::recordBackupWorkingFolder(f.disk, f.library, working));
    const auto work = LibraryBackup::recoverInterruptedWork(f.disk, f.library);
    EXPECT_EQ(work.freedBytes, 0);
    EXPECT_TRUE(work.notices().empty());
    EXPECT_TRUE(fs::exists(working / "notes.txt"));
    EXPECT_TRUE(f.hidden().empty());
}

}  // namespace
}  // namespace nolt
