/*
 * Creates backups of a small library on a real disk and checks what they contain, what they refuse
 * to overwrite and what remains when a step fails. The fixture builds a library from files that
 * belong in a backup and files that do not; tests adjust its request, call LibraryBackup::create
 * and compare snapshots of the folders before and after. Fault tests route both the backup and the
 * Trash through one FaultInjectingFileSystem, while the fixture's plain disk prepares the state
 * and validates the result.
 */
#include "core/retention/LibraryBackup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "BackupTestSupport.h"
#include "support/FileModes.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::makeTree;
using test::namesStartingWith;
using test::readFile;
using test::snapshot;
using test::TemporaryDirectory;
using test::writeFile;
using Kind = LibraryBackupError::Kind;
namespace fs = std::filesystem;

// The files that belong in a backup, and beside them those that stay with this machine.
const std::map<std::string, std::string> kContent{
    {"meetings/A/meeting.json", R"({"id":"A"})"},
    {"meetings/A/meeting.backup.json", R"({"id":"A"})"},
    {"meetings/A/audio/microphone-001.m4a", std::string(300'000, 'm')},
    {"meetings/A/deeper/meeting.json", "{}"},
    {"meetings/B/tombstone.json", "{}"},
    {"settings.json", "{}"},
    {"local/device-settings.json", "{}"},
    {"local/meeting-state/A.json", "{}"},
    {"local/retention-ledger.json", "{}"},
};
// None of these may appear in a backup: the tests compare the copied library with kContent
// exactly, so one extra file fails them. They lie beside files that are copied, in local and in
// meetings/A, so copying or skipping those folders as a whole would not pass.
const std::map<std::string, std::string> kStaying{
    {"models/tiny.gguf", "weights"},
    {"local/import-staging/job/x.m4a", "x"},
    {"local/device.json", "{}"},
    {"local/backup-status.json", "{}"},
    {"local/index.sqlite", "db"},
    {"local/index.sqlite-wal", "wal"},
    {"local/reminders-receipts.json", "{}"},
    {"local/calendar-settings.json", "{}"},
    {".hidden/file", "h"},
    {"meetings/A/.DS_Store", "h"},
};

// Members are built in the order they are declared and destroyed in reverse: the paths need root,
// and trash uses disk and root, so neither may move above what it depends on.
struct BackupFixture {
    TemporaryDirectory root;
    PosixFileSystem disk;
    fs::path library = root / "Nolt";
    fs::path destination = root / "Backups" / "Nolt Backup 2025-03-05 1407";
    FreedesktopTrash trash{disk, root / "Trash", ::getuid()};

    BackupFixture() {
        makeTree(library, kContent);
        makeTree(library, kStaying);
        // The link points at a real library file and is missing from kContent, so a backup that
        // followed or copied it would be noticed.
        fs::create_symlink(library / "settings.json", library / "meetings" / "A" / "link.json");
        fs::create_directories(root / "Backups");
    }
    // Reads destination when called, so a test that changes that field must do so before asking
    // for the request.
    LibraryBackup::CreateRequest request() const {
        LibraryBackup::CreateRequest request;
        request.libraryRoot = library;
        request.destination = destination;
        request.appVersion = "1.0";
        request.now = Timestamp(794'000'000.5);
        return request;
    }
    // Looks for hidden entries beside the destination, where an unfinished backup would be left
    // behind. An empty list means that nothing was.
    std::vector<std::string> leftovers() const { return namesStartingWith(root / "Backups", "."); }
};

TEST(LibraryBackupCreate, CopiesTheLibraryContentVerifiedWithItsManifest) {
    BackupFixture f;
    // An old time, set on purpose: a copy that merely received the current time would fail the
    // comparison further down.
    fs::last_write_time(f.library / "settings.json", fs::file_time_type(std::chrono::seconds(1'600'000'000)));
    std::vector<LibraryBackupProgress> reports;
    auto request = f.request();
    request.progress = [&](const LibraryBackupProgress& p) { reports.push_back(p); };
    auto manifest = LibraryBackup::create(f.disk, f.trash, request);
    ASSERT_TRUE(manifest) << manifest.error().description();

    EXPECT_EQ(snapshot(f.destination / "library"), kContent);
    EXPECT_EQ(manifest->files.size(), kContent.size());
    // Only meetings/A counts. The meeting.json in its subfolder is copied but is not a meeting of
    // its own, and meetings/B, which holds a tombstone, counts as deleted.
    EXPECT_EQ(manifest->meetingCount, 1);
    EXPECT_EQ(manifest->deletedMeetingCount, 1);
    EXPECT_EQ(manifest->createdAt, Timestamp(794'000'000.5));
    EXPECT_EQ(manifest->appVersion, "1.0");
    EXPECT_FALSE(manifest->appBuild);
    // Files are listed in path order, so the entries below local/ come first; the one at index 2
    // is the retention ledger, whose content is "{}".
    EXPECT_EQ(manifest->files.front().path, "local/device-settings.json");
    EXPECT_EQ(manifest->files[2].sha256, SHA256::hex(SHA256::digest("{}")));
    EXPECT_EQ(readFile(f.destination / "manifest.json"), manifest->encoded());
    EXPECT_EQ(fs::last_write_time(f.destination / "library" / "settings.json"),
              fs::last_write_time(f.library / "settings.json"));
    EXPECT_TRUE(f.leftovers().empty());

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().phase, LibraryBackupProgress::Phase::verifying);
    // The last report covers all nine files, so a progress bar ends full.
    EXPECT_EQ(reports.back().completedFiles, static_cast<std::int64_t>(kContent.size()));
    EXPECT_EQ(reports.back().fraction(), 1.0);

    auto valid = LibraryBackup::validate(
        f.disk, f.destination, [] { return false; }, [](auto&) {});
    ASSERT_TRUE(valid);
    EXPECT_EQ(*valid, *manifest);

    // A copy altered afterwards no longer validates.
    writeFile(f.destination / "library" / "settings.json", "{ }");
    // "{ }" has three bytes where the manifest recorded two, so the size alone gives the change
    // away.
    auto altered = LibraryBackup::validate(
        f.disk, f.destination, [] { return false; }, [](auto&) {});
    ASSERT_FALSE(altered);
    EXPECT_EQ(altered.error(), LibraryBackupError::withPath(Kind::sizeMismatch, "settings.json"));
    // "[]" has the same two bytes in length as the original "{}", so the size matches and only the
    // digest can tell them apart.
    writeFile(f.destination / "library" / "settings.json", "[]");
    EXPECT_EQ(LibraryBackup::validate(
                  f.disk, f.destination, [] { return false; }, [](auto&) {})
                  .error(),
              LibraryBackupError::withPath(Kind::hashMismatch, "settings.json"));
    fs::remove(f.destination / "library" / "settings.json");
    EXPECT_EQ(LibraryBackup::validate(
                  f.disk, f.destination, [] { return false; }, [](auto&) {})
                  .error(),
              LibraryBackupError::withPath(Kind::missingFile, "settings.json"));
}

TEST(LibraryBackupCreate, TheBackupAndALibraryRestoredFromItAreTheOwnersAloneUnderAnOpenUmask) {
    // Must come before the fixture, whose files are created under this umask: 0666 becomes 0644
    // and 0777 becomes 0755. The two assertions below confirm that the source really is open to
    // others, since otherwise the later checks would prove nothing.
    const test::ScopedUmask open022(022);
    BackupFixture f;
    // A library an older version left readable by everyone.
    ASSERT_EQ(test::modeOf(f.library / "meetings" / "A" / "meeting.json"), 0644u);
    ASSERT_EQ(test::modeOf(f.library / "meetings" / "A"), 0755u);
    auto manifest = LibraryBackup::create(f.disk, f.trash, f.request());
    ASSERT_TRUE(manifest) << manifest.error().description();
    EXPECT_EQ(test::entriesNotPrivate(f.destination), std::vector<std::string>{});

    // With the library gone, what the restore puts in place comes from the backup alone, so the
    // result equals kContent without the files that stay with the machine.
    fs::remove_all(f.library);
    auto restored = LibraryBackup::restore(f.disk, test::restoreRequest(f.destination, f.library));
    ASSERT_TRUE(restored) << restored.error().description();
    EXPECT_EQ(snapshot(f.library), kContent);
    EXPECT_EQ(test::entriesNotPrivate(f.library), std::vector<std::string>{});
}

TEST(LibraryBackupCreate, NeverReplacesTheLibraryAFolderHoldingItOrAFolderThatIsNotABackup) {
    struct Case {
        const char* name;
        std::function<fs::path(BackupFixture&)> destination;
        Kind refusal;
    };
    // Each row prepares its own destination in a new fixture and names the expected refusal. Paths
    // are compared by where they lead, not by their spelling: a trailing slash or a link to the
    // library changes nothing, even when the last part of the path does not exist yet. A manifest
    // that cannot be read does not make a folder a backup, so its content is left alone.
    const Case cases[] = {
        {"inside the library", [](BackupFixture& f) { return f.library / "Backup"; }, Kind::destinationInsideLibrary},
        {"directly in the library", [](BackupFixture& f) { return f.library / "meetings" / "x" / "y"; },
         Kind::destinationInsideLibrary},
        {"the library itself", [](BackupFixture& f) { return f.library; }, Kind::destinationInsideLibrary},
        {"the library with a slash", [](BackupFixture& f) { return fs::path(f.library.string() + "/"); },
         Kind::destinationInsideLibrary},
        {"a folder holding it", [](BackupFixture& f) { return f.root.path(); }, Kind::destinationInsideLibrary},
        {"inside, through a link",
         [](BackupFixture& f) {
             fs::create_directory_symlink(f.library, f.root / "Linked");
             return f.root / "Linked" / "Backup";
         },
         Kind::destinationInsideLibrary},
        {"the library through a link",
         [](BackupFixture& f) {
             fs::create_directory_symlink(f.library, f.root / "Backups" / "Shortcut");
             return f.root / "Backups" / "Shortcut";
         },
         Kind::destinationInsideLibrary},
        {"someone's folder",
         [](BackupFixture& f) {
             makeTree(f.root / "Backups" / "Documents", {{"thesis.odt", "years of work"}});
             return f.root / "Backups" / "Documents";
         },
         Kind::destinationNotABackup},
        {"a file",
         [](BackupFixture& f) {
             writeFile(f.root / "Backups" / "notes.txt", "mine");
             return f.root / "Backups" / "notes.txt";
         },
         Kind::destinationNotABackup},
        {"a folder with a damaged manifest",
         [](BackupFixture& f) {
             makeTree(f.root / "Backups" / "Old", {{"manifest.json", "{"}, {"library/x", "x"}});
             return f.root / "Backups" / "Old";
         },
         Kind::destinationNotABackup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupFixture f;
        f.destination = c.destination(f);
        // Taken after the row has created its links and folders, and over the whole root, so the
        // comparison also covers the Trash and any working folder.
        auto before = snapshot(f.root.path());
        auto made = LibraryBackup::create(f.disk, f.trash, f.request());
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error().kind, c.refusal);
        EXPECT_EQ(snapshot(f.root.path()), before);
    }
}

TEST(LibraryBackupCreate, AnEarlierBackupOrAnEmptyFolderAtTheDestinationGoesToTheTrashAfterVerification) {
    BackupFixture f;
    ASSERT_TRUE(LibraryBackup::create(f.disk, f.trash, f.request()));
    auto earlier = snapshot(f.destination);
    // Changes the library between the two runs, so that the new backup and the one in the Trash
    // can be told apart.
    writeFile(f.library / "settings.json", R"({"new":true})");
    ASSERT_TRUE(LibraryBackup::create(f.disk, f.trash, f.request()));
    EXPECT_EQ(readFile(f.destination / "library" / "settings.json"), R"({"new":true})");
    // The earlier backup has to arrive in the Trash complete and under its own name.
    EXPECT_EQ(snapshot(f.root / "Trash" / "files" / f.destination.filename().string()), earlier);

    fs::path empty = f.root / "Backups" / "Empty";
    fs::create_directories(empty);
    f.destination = empty;
    ASSERT_TRUE(LibraryBackup::create(f.disk, f.trash, f.request()));
    EXPECT_TRUE(fs::exists(empty / "manifest.json"));
    EXPECT_TRUE(fs::exists(f.root / "Trash" / "files" / "Empty"));
}

TEST(LibraryBackupCreate, NeedsTheListedTotalPlus16MiBFree) {
    BackupFixture f;
    FaultInjectingFileSystem files(f.disk);
    FreedesktopTrash trash(files, f.root / "Trash", ::getuid());
    std::int64_t total = 0;
    for (const auto& [path, content] : kContent) total += static_cast<std::int64_t>(content.size());
    // The sizes in kContent add up to 300,032 bytes, so 17,077,248 must be free. One byte less is
    // refused, and exactly that amount is enough. The error carries the total without the reserve,
    // together with the space that was reported.
    files.reportAvailableSpace(static_cast<std::uint64_t>(total + 16'777'216 - 1));
    auto refused = LibraryBackup::create(files, trash, f.request());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), LibraryBackupError::diskFull(total, total + 16'777'216 - 1));
    EXPECT_FALSE(fs::exists(f.destination));
    EXPECT_TRUE(f.leftovers().empty());
    files.reportAvailableSpace(static_cast<std::uint64_t>(total + 16'777'216));
    EXPECT_TRUE(LibraryBackup::create(files, trash, f.request()));
}

TEST(LibraryBackupCreate, CancellingLeavesNoWorkingFolderAndKeepsTheEarlierBackup) {
    BackupFixture f;
    ASSERT_TRUE(LibraryBackup::create(f.disk, f.trash, f.request()));
    auto earlier = snapshot(f.destination);
    // Run n answers "cancelled" at its nth poll and at no other, so a single yes has to be enough.
    // The loop ends with the first run that finishes before reaching its poll, which means each
    // point where the backup asks has been tried. One fixture serves them all because a cancelled
    // run must leave everything as it was.
    for (int poll = 1;; ++poll) {
        SCOPED_TRACE(poll);
        int polls = 0;
        auto request = f.request();
        request.isCancelled = [&] { return ++polls == poll; };
        auto made = LibraryBackup::create(f.disk, f.trash, request);
        if (made) break;  // past the last poll
        EXPECT_EQ(made.error().kind, Kind::cancelled);
        EXPECT_EQ(snapshot(f.destination), earlier);
        EXPECT_TRUE(f.leftovers().empty());
    }
}

TEST(LibraryBackupCreate, IsNotReportedAsMadeUntilItsNameIsSynced) {
    BackupFixture f;
    FaultInjectingFileSystem files(f.disk);
    FreedesktopTrash trash(files, f.root / "Trash", ::getuid());
    ASSERT_TRUE(LibraryBackup::create(files, trash, f.request()));
    // The count after a clean run is also the number of its last folder sync. The destination is
    // removed so that the second run takes the same steps without an earlier backup to move away,
    // and the failure then hits that final sync.
    const int lastSync = files.calls(FileOperation::syncFolder);
    fs::remove_all(f.destination);
    files.failNth(FileOperation::syncFolder, lastSync, EIO);
    auto made = LibraryBackup::create(files, trash, f.request());
    ASSERT_FALSE(made);
    // The call reports an error even though the backup already stands under its final name,
    // because that name might not outlast a crash.
    EXPECT_EQ(made.error().kind, Kind::io);
    // What is there is whole, so that a later run can replace it as an earlier backup.
    EXPECT_TRUE(LibraryBackup::validate(
        f.disk, f.destination, [] { return false; }, [](auto&) {}));
}

// Every step of a backup fails once, in turn; the library is never touched, and the
// destination holds either the earlier backup or the complete new one.
TEST(LibraryBackupCreate, AFaultAtAnyStepLeavesTheLibraryAndTheEarlierBackupWhole) {
    const FileOperation operations[] = {FileOperation::open,         FileOperation::read,       FileOperation::write,
                                        FileOperation::sync,         FileOperation::close,      FileOperation::rename,
                                        FileOperation::createFolder, FileOperation::listFolder, FileOperation::status,
                                        FileOperation::setTimes};
    // For each operation the failing call moves on by one per pass, until a run makes fewer than n
    // such calls. This follows the code by itself: a new step in a backup is covered without a
    // change here.
    for (FileOperation operation : operations) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(operation) << " call " << n);
            BackupFixture f;
            // Made through the plain disk, so that the calls counted and failed below belong to
            // the second backup alone. The changed settings then make the two backups differ.
            ASSERT_TRUE(LibraryBackup::create(f.disk, f.trash, f.request()));
            writeFile(f.library / "settings.json", R"({"new":true})");
            const auto library = snapshot(f.library);
            const auto earlier = snapshot(f.destination);
            FaultInjectingFileSystem files(f.disk);
            // The Trash uses the same faulty file system, so its steps fail in turn as well.
            FreedesktopTrash trash(files, f.root / "Trash", ::getuid());
            // A write fails as on a full disk and the other operations with a general error, so
            // the check for diskFull below can tie that kind to writes.
            files.failNth(operation, n, operation == FileOperation::write ? ENOSPC : EIO);
            auto made = LibraryBackup::create(files, trash, f.request());
            EXPECT_EQ(snapshot(f.library), library);
            // Must hold on every pass, whether the backup failed or succeeded: no fault may leave
            // a working folder beside the destination.
            EXPECT_TRUE(f.leftovers().empty());
            if (files.calls(operation) < n) {
                // The fault was never reached: the whole run is done.
                ASSERT_TRUE(made);
                break;
            }
            if (made) {
                // A step whose failure is harmless (a time stamp): the new backup is complete.
                EXPECT_TRUE(LibraryBackup::validate(
                    f.disk, f.destination, [] { return false; }, [](auto&) {}));
                continue;
            }
            if (made.error().kind == Kind::diskFull) {
                EXPECT_EQ(operation, FileOperation::write);
            }
            // A destination that does not exist gives an empty snapshot, which is how the two
            // outcomes are told apart here. A mixture of old and new files matches neither branch
            // and fails.
            auto now = snapshot(f.destination);
            if (now.empty()) {
                // Only a failed final move leaves the earlier backup in the Trash, whole.
                EXPECT_EQ(snapshot(f.root / "Trash" / "files" / f.destination.filename().string()), earlier);
            } else {
                EXPECT_EQ(now, earlier);
            }
        }
    }
}

}  // namespace
}  // namespace nolt
