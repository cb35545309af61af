/*
 * Restores a backup over a library in a temporary folder and compares whole folder contents before
 * and after. RestoreFixture builds both sides: a backup made from a separate source folder, and a
 * library with different content plus this machine's own files. A test then alters the backup, the
 * library or the request, calls LibraryBackup::restore, and looks at the library, the safety copy
 * beside it and the hidden staging folder, which has to be gone. A restore that fails has to leave
 * the library as it was, or name the safety copy that holds the rest of it.
 */
#include "core/retention/LibraryBackup.h"
#include "core/retention/LibraryOperationRunner.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BackupTestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::filesOf;
using test::makeTree;
using test::namesStartingWith;
using test::readFile;
using test::snapshot;
using test::TemporaryDirectory;
using test::writeFile;
using Kind = LibraryBackupError::Kind;
namespace fs = std::filesystem;

// What the library has to hold after a restore, this machine's files aside. Meeting A and
// settings.json are also in kCurrent with other values, so a replaced file shows; meeting B has to
// appear and meeting C has to go.
const std::map<std::string, std::string> kBackedUp{
    {"meetings/A/meeting.json", R"({"id":"A","v":1})"},
    {"meetings/A/audio/microphone-001.m4a", std::string(200'000, 'a')},
    {"meetings/B/meeting.json", R"({"id":"B"})"},
    {"settings.json", R"({"v":1})"},
    {"local/meeting-state/A.json", "{}"},
};
// The library as it is when the person restores: changed, grown, and with this machine's files.
const std::map<std::string, std::string> kCurrent{
    {"meetings/A/meeting.json", R"({"id":"A","v":2})"},
    {"meetings/C/meeting.json", R"({"id":"C"})"},
    {"settings.json", R"({"v":2})"},
    {".folder-view", "hidden"},
    {"local/meeting-state/C.json", "{}"},
};
// Paths that a restore leaves in place: they stay in the library, do not go to the safety copy,
// and are not taken from the backup even if it lists them. None of them occurs in kBackedUp or
// kCurrent, so merging the maps hides nothing; a new entry has to keep to that.
const std::map<std::string, std::string> kThisMachine{
    {"models/tiny.gguf", "weights"},     {"local/device.json", R"({"id":"this"})"},
    {"local/backup-status.json", "{}"},  {"local/index.sqlite", "db"},
    {"local/import-staging/job/x", "x"}, {"local/reminders-receipts.json", "this machine"},
};

std::map<std::string, std::string> merged(std::map<std::string, std::string> a,
                                          const std::map<std::string, std::string>& b) {
    // insert skips a key that is already present, so for a path in both maps the content from a
    // wins.
    a.insert(b.begin(), b.end());
    return a;
}

// Members are initialized in the order of declaration, and library and backup are built from root,
// so root has to stay first. The library lies in its own share folder, so a snapshot of share
// takes in the safety copy and the staging folder but not the backup.
struct RestoreFixture {
    TemporaryDirectory root;
    PosixFileSystem disk;
    fs::path library = root / "share" / "Nolt";
    fs::path backup = root / "Backup";

    // The library is filled apart from source, so a restored file can only have come through the
    // backup. A test may pass other backed-up content; the library starts as kCurrent plus
    // kThisMachine either way.
    explicit RestoreFixture(const std::map<std::string, std::string>& backedUp = kBackedUp) {
        fs::path source = root / "source";
        makeTree(source, backedUp);
        // A backup made on another machine, carrying its own receipts and device identity.
        makeTree(source, {{"local/reminders-receipts.json", "other machine"}, {"local/device.json", "other"}});
        FreedesktopTrash trash(disk, root / "Trash", ::getuid());
        LibraryBackup::CreateRequest request;
        request.libraryRoot = source;
        request.destination = backup;
        request.now = Timestamp(1);
        EXPECT_TRUE(LibraryBackup::create(disk, trash, request));
        // Listed by an older version that carried them: restore still leaves them in place.
        addToManifest("local/device.json", "other");
        makeTree(library, kCurrent);
        makeTree(library, kThisMachine);
    }

    // The new entry gets the true size and hash of its content, so when a restore refuses or skips
    // it, the path is the reason and not a failed check. The path is joined as it stands:
    // meetings/../../escape below library ends as escape in the backup folder itself.
    void addToManifest(const std::string& path, const std::string& content) {
        auto manifest = LibraryBackup::readManifest(disk, backup).value();
        writeFile(backup / "library" / path, content);
        manifest.files.push_back(
            {path, static_cast<std::int64_t>(content.size()), SHA256::hex(SHA256::digest(content))});
        writeFile(backup / "manifest.json", manifest.encoded());
    }

    LibraryBackup::RestoreRequest request() const { return test::restoreRequest(backup, library); }
    // The name holds a fixed second, so the tests depend on restoreRequest giving that same time
    // at each call. The suffix is for a name already taken, such as " 2" for the second restore.
    fs::path safetyCopy(const std::string& suffix = "") const {
        return root / "share" / ("Nolt (before restore 2025-03-05 140709)" + suffix);
    }
    std::vector<std::string> staging() const { return namesStartingWith(root / "share", ".Nolt-restore-"); }
};

TEST(LibraryRestore, ReplacesTheContentAndKeepsThePreviousOneInAVisibleSafetyCopy) {
    RestoreFixture f;
    auto restored = LibraryBackup::restore(f.disk, f.request());
    ASSERT_TRUE(restored) << restored.error().description();
    EXPECT_EQ(snapshot(f.library), merged(kBackedUp, kThisMachine));
    EXPECT_EQ(restored->safetyCopy, f.safetyCopy());
    // An exact match also shows that this machine's files were not moved along with the replaced
    // content.
    EXPECT_EQ(snapshot(f.safetyCopy()), merged(kCurrent, {}));
    // Listed, but left in place: this machine's device identity.
    EXPECT_EQ(restored->manifest.files.size(), kBackedUp.size() + 1);
    // The 1 is local/device.json, which the fixture added to the manifest. The other machine's
    // receipts were in source too but are not counted, so create had left them out.
    EXPECT_TRUE(f.staging().empty());
    EXPECT_NE(restored->safetyCopyNote().find(f.safetyCopy().string()), std::string::npos);

    // The second restore in the same second gets its own safety copy.
    auto again = LibraryBackup::restore(f.disk, f.request());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->safetyCopy, f.safetyCopy(" 2"));
    // The second safety copy holds what the first restore put in place, again without this
    // machine's files.
    EXPECT_EQ(snapshot(f.safetyCopy(" 2")), kBackedUp);
}

TEST(LibraryRestore, ALibraryFolderThatDoesNotExistYetIsCreated) {
    RestoreFixture f;
    fs::remove_all(f.library);
    auto restored = LibraryBackup::restore(f.disk, f.request());
    ASSERT_TRUE(restored);
    // Even with no device.json in the library to protect, the one listed in the backup is not
    // brought in.
    EXPECT_EQ(snapshot(f.library), kBackedUp);
    EXPECT_TRUE(fs::is_empty(f.safetyCopy()));
}

TEST(LibraryRestore, RefusesBeforeTouchingTheLibrary) {
    struct Case {
        const char* name;
        std::function<void(RestoreFixture&, LibraryBackup::RestoreRequest&)> setUp;
        LibraryBackupError error;
    };
    // Each case names the exact error, so the contents are chosen to trip one check. The
    // settings.json in the backup has 7 bytes: {"v":9} has 7 as well and fails only by its hash,
    // while {} has 2 and fails by its size.
    const Case cases[] = {
        {"altered file",
         [](RestoreFixture& f, auto&) { writeFile(f.backup / "library" / "settings.json", R"({"v":9})"); },
         LibraryBackupError::withPath(Kind::hashMismatch, "settings.json")},
        {"shortened file", [](RestoreFixture& f, auto&) { writeFile(f.backup / "library" / "settings.json", "{}"); },
         LibraryBackupError::withPath(Kind::sizeMismatch, "settings.json")},
        {"missing file", [](RestoreFixture& f, auto&) { fs::remove(f.backup / "library" / "settings.json"); },
         LibraryBackupError::withPath(Kind::missingFile, "settings.json")},
        {"a link in the backup",
         [](RestoreFixture& f, auto&) {
             fs::remove(f.backup / "library" / "settings.json");
             // The link is reported as a missing file: what it points to does not stand in for the
             // file that was backed up.
             fs::create_symlink("/etc/hostname", f.backup / "library" / "settings.json");
         },
         LibraryBackupError::withPath(Kind::missingFile, "settings.json")},
        {"unsafe path", [](RestoreFixture& f, auto&) { f.addToManifest("meetings/../../escape", "x"); },
         LibraryBackupError::withPath(Kind::unsafePath, "meetings/../../escape")},
        {"not a backup", [](RestoreFixture& f, auto&) { fs::remove(f.backup / "manifest.json"); },
         LibraryBackupError::of(Kind::notABackup)},
        {"cancelled", [](RestoreFixture&, LibraryBackup::RestoreRequest& r) { r.isCancelled = [] { return true; }; },
         LibraryBackupError::of(Kind::cancelled)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreFixture f;
        auto request = f.request();
        c.setUp(f, request);
        // Taken after setUp and over all of share, so a leftover staging folder or safety copy
        // would show as well as a changed library.
        auto before = snapshot(f.root / "share");
        auto restored = LibraryBackup::restore(f.disk, request);
        ASSERT_FALSE(restored);
        EXPECT_EQ(restored.error(), c.error);
        EXPECT_EQ(snapshot(f.root / "share"), before);
    }
}

TEST(LibraryRestore, AFileAlteredInTheMiddleIsFoundWhileLaterFilesCopyAndTheLibraryIsUntouched) {
    std::map<std::string, std::string> backedUp{{"local/meeting-state/A.json", "{}"}};
    // Each recording has its own letter, M00 all 'a' up to M20 all 'u', so no two have the same
    // content. The two digits keep the names in numeric order when sorted.
    for (int i = 0; i < 21; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "meetings/M%02d/audio/microphone-001.m4a", i);
        backedUp.emplace(name, std::string(300'000, static_cast<char>('a' + i)));
    }
    const std::string altered = "meetings/M10/audio/microphone-001.m4a";
    RestoreFixture f(backedUp);
    std::string bytes = readFile(f.backup / "library" / altered);
    // One 'k' becomes 'X' and the length stays 300,000, so the size check passes and only the hash
    // can find the change.
    bytes[150'000] = 'X';
    writeFile(f.backup / "library" / altered, bytes);
    std::vector<std::string> order;
    const LibraryBackupManifest manifest = LibraryBackup::readManifest(f.disk, f.backup).value();
    // The order comes from the manifest instead of being assumed, and files that stay in place are
    // left out because they are not copied. The fixture's local/device.json is one of those.
    for (const auto& file : manifest.files) {
        if (!LibraryBackup::staysInPlace(file.path)) order.push_back(file.path);
    }
    const auto position = std::ranges::find(order, altered) - order.begin();
    // At least two files have to follow the altered one. Otherwise the restore could run out of
    // files by itself, and the count below would not show that the check stopped it.
    ASSERT_LT(position + 2, static_cast<std::ptrdiff_t>(order.size()));

    auto request = f.request();
    std::int64_t mostFiles = 0;
    request.progress = [&](const LibraryBackupProgress& progress) {
        mostFiles = std::max(mostFiles, progress.completedFiles);
    };
    const auto before = snapshot(f.root / "share");
    auto restored = LibraryBackup::restore(f.disk, request);
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error(), LibraryBackupError::withPath(Kind::hashMismatch, altered));
    // The altered file counted as copied and the next one was copied while it was checked;
    // the check's outcome stopped the restore before a third file.
    EXPECT_EQ(mostFiles, position + 1);
    EXPECT_EQ(snapshot(f.root / "share"), before);
}

TEST(LibraryRestore, NeverFollowsALinkOutOfTheLibrary) {
    RestoreFixture f;
    // The person keeps big folders elsewhere and links them in.
    fs::remove_all(f.library / "models");
    makeTree(f.root / "elsewhere" / "models", {{"big.gguf", "weights"}});
    makeTree(f.root / "elsewhere" / "meetings", {{"C/meeting.json", "outside"}});
    fs::create_directory_symlink(f.root / "elsewhere" / "models", f.library / "models");
    // Unlike models, meetings is content that the restore replaces. The link itself has to move to
    // the safety copy, and a real folder from the backup takes its place.
    fs::remove_all(f.library / "meetings");
    fs::create_directory_symlink(f.root / "elsewhere" / "meetings", f.library / "meetings");
    auto outside = snapshot(f.root / "elsewhere");

    auto restored = LibraryBackup::restore(f.disk, f.request());
    ASSERT_TRUE(restored) << restored.error().description();
    EXPECT_EQ(snapshot(f.root / "elsewhere"), outside);
    EXPECT_TRUE(fs::is_symlink(f.library / "models"));
    EXPECT_TRUE(fs::is_symlink(f.safetyCopy() / "meetings"));
    EXPECT_EQ(readFile(f.library / "meetings" / "B" / "meeting.json"), R"({"id":"B"})");
}

TEST(LibraryRestore, ALinkWhereTheBackupHasAFolderIsInTheWayAndEverythingRollsBack) {
    RestoreFixture f;
    // This machine's files live elsewhere, linked in as "local": the link stays where it is
    // and is never entered, so the restored "local" cannot be merged into it.
    fs::rename(f.library / "local", f.root / "elsewhere");
    fs::create_directory_symlink(f.root / "elsewhere", f.library / "local");
    // Taken once the link is in place, so the rollback is measured against the linked library and
    // not the one the fixture made.
    const auto before = snapshot(f.library);
    const auto outside = snapshot(f.root / "elsewhere");
    auto restored = LibraryBackup::restore(f.disk, f.request());
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error(), LibraryBackupError::io("Could not restore local: a file is in the way."));
    EXPECT_EQ(snapshot(f.library), before);
    EXPECT_EQ(snapshot(f.root / "elsewhere"), outside);
    // The safety copy goes too: after a full rollback it would have nothing left to keep.
    EXPECT_FALSE(fs::exists(f.safetyCopy()));
    EXPECT_TRUE(f.staging().empty());
}

// The moves fail one at a time, at every point: before the first, between any two, during
// the rollback too. The library is afterwards exactly as before (and the safety copy gone), or,
// when the rollback itself could not finish, every previous file is in the library or in the
// safety copy that the error names.
TEST(LibraryRestore, AFaultAtAnyStepRollsBackToTheLibraryAsItWas) {
    const FileOperation operations[] = {FileOperation::open,         FileOperation::read,       FileOperation::write,
                                        FileOperation::sync,         FileOperation::close,      FileOperation::rename,
                                        FileOperation::createFolder, FileOperation::listFolder, FileOperation::status};
    for (bool failTheRollbackToo : {false, true}) {
        for (FileOperation operation : operations) {
            // There is no fixed number of calls: n grows until a restore succeeds with fewer than
            // n of them. If a restore makes five renames, n from 1 to 5 fails each in turn and n =
            // 6 ends the loop.
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(operation) << " call " << n
                                                << (failTheRollbackToo ? " and the next" : ""));
                // A new fixture for each n, since a restore that succeeds or rolls back only in
                // part changes the folders.
                RestoreFixture f;
                const auto before = snapshot(f.library);
                FaultInjectingFileSystem files(f.disk);
                files.failNth(operation, n, EIO);
                if (failTheRollbackToo) files.failNth(operation, n + 1, EIO);
                auto restored = LibraryBackup::restore(files, f.request());
                EXPECT_TRUE(f.staging().empty());
                if (restored) {
                    EXPECT_EQ(snapshot(f.library), merged(kBackedUp, kThisMachine));
                    EXPECT_EQ(snapshot(f.safetyCopy()), kCurrent);
                    // A restore may succeed although its fault was met. Only a count below n shows
                    // that the fault was never reached, so only that ends the loop.
                    if (files.calls(operation) < n) break;
                    continue;
                }
                if (restored.error().kind == Kind::rollbackIncomplete) {
                    // One fault alone has to be rolled back in full; an incomplete rollback is
                    // accepted only when a second fault was set.
                    EXPECT_TRUE(failTheRollbackToo);
                    EXPECT_EQ(restored.error().previousLibrary, f.safetyCopy());
                    auto whole = filesOf(snapshot(f.library));
                    for (const auto& [path, content] : filesOf(snapshot(f.safetyCopy()))) {
                        // emplace gives false for a path that the library already holds, so a file
                        // present in both places is caught. The comparison after the loop then
                        // shows that nothing is lost and that no file from the backup stayed in
                        // the library.
                        EXPECT_TRUE(whole.emplace(path, content).second) << path << " is in both";
                    }
                    EXPECT_EQ(whole, before);
                    continue;
                }
                EXPECT_EQ(snapshot(f.library), before);
                EXPECT_FALSE(fs::exists(f.safetyCopy()));
            }
        }
    }
}

}  // namespace
}  // namespace nolt
