// Backup and restore as a person loses data: a restore killed at every step and the launch
// after it, a library of a thousand meetings, and library work that must wait for a running
// backup or restore.
#include "core/retention/LibraryBackup.h"
#include "core/retention/LibraryBackupRecovery.h"
#include "core/retention/LibraryOperationRunner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BackupTestSupport.h"
#include "core/base/UUID.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::filesOf;
using test::makeTree;
using test::readFile;
using test::restoreRequest;
using test::snapshot;
using test::TemporaryDirectory;
using Kind = LibraryBackupError::Kind;
namespace fs = std::filesystem;

// Returns void because ASSERT_TRUE can only be used in such a function. A failed assertion leaves
// this helper, not the calling test. The trash is given a folder of the test's own, so the user's
// real trash isn't touched.
void backUp(FileSystem& files, const fs::path& library, const fs::path& destination, const fs::path& trashFolder) {
    FreedesktopTrash trash(files, trashFolder, ::getuid());
    LibraryBackup::CreateRequest request;
    request.libraryRoot = library;
    request.destination = destination;
    request.now = Timestamp(1);
    auto made = LibraryBackup::create(files, trash, request);
    ASSERT_TRUE(made) << made.error().description();
}

TEST(LibraryRestoreKilled, AtEveryStepNoPreviousFileIsLostAndNoFileIsHalfWritten) {
    const std::map<std::string, std::string> backedUp{
        {"meetings/A/meeting.json", R"({"v":1})"},    {"meetings/A/audio/system-001.m4a", std::string(3'000'000, 's')},
        {"meetings/B/meeting.json", R"({"id":"B"})"}, {"settings.json", R"({"v":1})"},
        {"local/meeting-state/A.json", "{}"},
    };
    // Files present in both trees differ in content (v 2 here, v 1 in the backup), so the checks
    // can tell from the bytes which side a file came from. C exists only here and B only in the
    // backup.
    const std::map<std::string, std::string> current{
        {"meetings/A/meeting.json", R"({"v":2})"}, {"meetings/C/meeting.json", R"({"id":"C"})"},
        {"settings.json", R"({"v":2})"},           {"local/device.json", "this machine"},
        {"local/meeting-state/C.json", "{}"},      {"models/m.gguf", "weights"},
    };
    // Each round starts from fresh folders and kills one step later. There is no upper bound in
    // the loop: it ends once killAt exceeds the number of steps and the child finishes by itself.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(killAt);
        TemporaryDirectory root;
        PosixFileSystem disk;
        makeTree(root / "source", backedUp);
        backUp(disk, root / "source", root / "Backup", root / "Trash");
        const fs::path library = root / "share" / "Nolt";
        makeTree(library, current);

        // The child has its own copy of memory but works on the same disk, so what it leaves there
        // is just what the parent finds.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every poll of the copy and every move is a point at which the process may die.
            int step = 0;
            // SIGKILL can't be caught, so no destructor or error path gets to tidy up before
            // recovery runs.
            auto point = [&] {
                if (++step == killAt) ::raise(SIGKILL);
            };
            auto request = restoreRequest(root / "Backup", library);
            request.isCancelled = [&] {
                point();
                return false;
            };
            // Stopping on both sides of the rename covers a move that hasn't happened yet and one
            // that is done but that the restore hasn't learned of.
            request.mover = [&](const fs::path& from, const fs::path& to) {
                point();
                auto moved = disk.renameNoReplace(from, to);
                point();
                return moved;
            };
            ::_exit(LibraryBackup::restore(disk, request) ? 0 : 1);
        }
        int status = 0;
        // The child must be gone before recovery starts, or two processes would work on the
        // library at once. The status is kept to decide at the end whether this was the last
        // round.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The next launch takes up what the kill cut off.
        const auto work = LibraryBackup::recoverInterruptedWork(disk, library);

        auto now = filesOf(snapshot(library));
        auto aside = filesOf(snapshot(root / "share" / "Nolt (before restore 2025-03-05 140709)"));
        // Looks for the same content, not just the same path: settings.json may already be the
        // restored v 1 in the library while the previous v 2 lies in the folder set aside.
        for (const auto& [path, content] : current) {
            bool kept =
                (now.contains(path) && now.at(path) == content) || (aside.contains(path) && aside.at(path) == content);
            EXPECT_TRUE(kept) << path << " was lost";
        }
        // The reverse check: a partly copied file would match neither tree.
        for (const auto& [path, content] : now) {
            bool whole = (current.contains(path) && current.at(path) == content) ||
                         (backedUp.contains(path) && backedUp.at(path) == content);
            EXPECT_TRUE(whole) << path << " is neither the previous nor the restored file";
        }
        // A finished restore is the backup plus what stays with this machine, the device record
        // and the models. Meeting C and its state belong to the previous library and so must be
        // absent.
        auto restored = backedUp;
        restored.emplace("local/device.json", "this machine");
        restored.emplace("models/m.gguf", "weights");
        // Whole, either way: never the library with part of its content moved aside.
        if (now == restored) {
            // Rules out only the contradicting result, because a child that finished normally
            // leaves no interrupted restore to report.
            EXPECT_NE(work.restore, LibraryBackup::InterruptedWork::Restore::rolledBack);
        } else {
            EXPECT_EQ(now, current);
            EXPECT_NE(work.restore, LibraryBackup::InterruptedWork::Restore::finished);
        }
        // Dot-named working folders beside the library must be gone after recovery, whichever way
        // it went.
        EXPECT_TRUE(test::namesStartingWith(root / "share", ".").empty());
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(now, restored);
            // Guards against a loop that ends too soon: at least ten earlier rounds must have died
            // at a step, so the hooks were really reached.
            EXPECT_GT(killAt, 10);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
    }
}

TEST(LibraryBackupWhole, AThousandMeetingsAreBackedUpVerifiedAndRestored) {
    TemporaryDirectory root;
    PosixFileSystem disk;
    const fs::path library = root / "Nolt";
    std::map<std::string, std::string> content{{"settings.json", R"({"audioRetention":{"mode":"keepForever"}})"}};
    for (int i = 0; i < 1000; ++i) {
        // Derived identifiers are the same on each run, so a failure can be repeated.
        std::string id = UUID::derived("meeting|" + std::to_string(i)).text();
        std::string folder = "meetings/" + id + "/";
        content[folder + "meeting.json"] = R"({"id":")" + id + R"(","title":"Meeting )" + std::to_string(i) + "\"}";
        // Length grows with i and the letter changes, so no two microphone files are equal and a
        // mix-up between meetings would show.
        content[folder + "audio/microphone-001.m4a"] = std::string(2048 + i, static_cast<char>('a' + i % 26));
        // Only even meetings get a second track, which makes 1 + 3 × 1000 + 500 = 3501 files. The
        // fill bytes include zero and values above 127, so the audio isn't plain text.
        if (i % 2 == 0) content[folder + "audio/system-001.m4a"] = std::string(1024, static_cast<char>(i % 251));
        content["local/meeting-state/" + id + ".json"] = R"({"state":"ready"})";
    }
    makeTree(library, content);

    backUp(disk, library, root / "Backup", root / "Trash");
    auto validated = LibraryBackup::validate(
        disk, root / "Backup", [] { return false; }, [](auto&) {});
    ASSERT_TRUE(validated);
    EXPECT_EQ(validated->meetingCount, 1000);
    EXPECT_EQ(validated->files.size(), content.size());

    // The library is lost but for one meeting, then restored.
    fs::remove_all(library / "meetings");
    // Meeting X isn't in the backup, so the restore must take it out of the library without losing
    // it; the last two checks look for both.
    makeTree(library, {{"meetings/X/meeting.json", "{}"}});
    auto restored = LibraryBackup::restore(disk, restoreRequest(root / "Backup", library));
    ASSERT_TRUE(restored) << restored.error().description();
    EXPECT_EQ(snapshot(library), content);
    EXPECT_EQ(readFile(restored->safetyCopy / "meetings" / "X" / "meeting.json"), "{}");
}

TEST(LibraryOperationRunner, RefusesWhileAnotherLibraryOperationRuns) {
    TemporaryDirectory root;
    PosixFileSystem disk;
    FreedesktopTrash trash(disk, root / "Trash", ::getuid());
    makeTree(root / "Nolt", {{"settings.json", "{}"}, {"meetings/A/meeting.json", "{}"}});
    backUp(disk, root / "Nolt", root / "Backup", root / "Trash");

    std::optional<std::string> otherWork;
    // The callback reads otherWork by reference, so assigning to it later switches outside work on
    // and off without a new runner.
    LibraryOperationRunner runner([&] { return otherWork; });
    EXPECT_FALSE(runner.current());

    std::optional<LibraryBackupError> refusedRestore;
    std::optional<LibraryOperationRunner::Operation> seen;
    LibraryBackup::CreateRequest backup;
    backup.libraryRoot = root / "Nolt";
    backup.destination = root / "Second";
    // The cancel poll serves as a way into the running backup. It calls the runner again on the
    // same thread, so the restore must be refused at once; waiting for the backup would hang. Once
    // a refusal is stored, later polls don't try again.
    backup.isCancelled = [&] {
        seen = runner.current();
        if (!refusedRestore) {
            auto restored = runner.restore(disk, restoreRequest(root / "Backup", root / "Nolt"));
            if (!restored) refusedRestore = restored.error();
        }
        return false;
    };
    ASSERT_TRUE(runner.backup(disk, trash, backup));
    EXPECT_EQ(seen, LibraryOperationRunner::Operation::backup);
    ASSERT_TRUE(refusedRestore);
    EXPECT_EQ(*refusedRestore, LibraryBackupError::busy(
                                   "Nolt is backing up your library. Wait until the backup finishes, then try again."));
    // The runner must be released when the backup returns, or later operations would stay refused.
    EXPECT_FALSE(runner.current());

    otherWork = "Nolt is deleting audio. Try again when it has finished.";
    // Taken over the whole root, not just the library, so a refused call that created even an
    // empty destination or working file could be noticed.
    auto before = snapshot(root.path());
    auto refused = runner.restore(disk, restoreRequest(root / "Backup", root / "Nolt"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), LibraryBackupError::busy(*otherWork));
    backup.destination = root / "Third";
    EXPECT_EQ(runner.backup(disk, trash, backup).error().kind, Kind::busy);
    EXPECT_EQ(snapshot(root.path()), before);
    EXPECT_FALSE(runner.current());

    // A refusal leaves nothing behind in the runner: the same restore succeeds as soon as the
    // other work is over.
    otherWork.reset();
    EXPECT_TRUE(runner.restore(disk, restoreRequest(root / "Backup", root / "Nolt")));
}

}  // namespace
}  // namespace nolt
