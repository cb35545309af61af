/*
 * Checks that moving an item to the trash follows the freedesktop layout: the item under files/,
 * and beside it an info file with its encoded old path and the deletion time. The ordinary moves
 * run in a temporary folder with a home trash of its own, and failing steps come from
 * FaultInjectingFileSystem. An item on another volume needs a real second file system, so that
 * test runs in a child process with a mount of its own and gets its verdict back as text through a
 * pipe.
 */
#include "core/files/FreedesktopTrash.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;
namespace fs = std::filesystem;

std::string infoPathLine(const fs::path& infoFile) {
    // The match refers into this string, so it needs a name that outlives the search. The pattern
    // wants a line break on both sides, so a Path on the first line is not found; the answer is
    // then empty.
    std::string text = readFile(infoFile);
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("\nPath=([^\n]*)\n"))) return "";
    return match[1];
}

TEST(FreedesktopTrash, InfoFileHoldsThePercentEncodedPathAndTheLocalDeletionTime) {
    struct Case {
        const char* path;
        const char* encoded;
    };
    // Slashes stay, while a space, a percent sign, "#" and the bytes of non-ASCII text are encoded
    // one byte at a time: the two bytes of the accented letter give %C3%A9. The relative path is
    // the form used for a trash on another volume.
    const Case cases[] = {
        {"/home/ann/notes.txt", "/home/ann/notes.txt"},
        {"/home/ann/Team sync 100%.m4a", "/home/ann/Team%20sync%20100%25.m4a"},
        {"/home/ann/r\xC3\xA9union#1", "/home/ann/r%C3%A9union%231"},
        {"backups/2026-01-01 Nolt", "backups/2026-01-01%20Nolt"},
    };
    for (const Case& c : cases) {
        std::string info = FreedesktopTrash::trashInfo(c.path, 1'800'000'000);
        EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + std::string(c.encoded) + "\nDeletionDate=")) << info;
        // The moment is fixed, but the digits depend on the time zone of the machine, so only
        // their shape is checked.
        EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$")))
            << info;
    }
}

TEST(FreedesktopTrash, MovesFilesAndFoldersWholeIntoTheHomeTrashWithUniqueNames) {
    TemporaryDirectory root;
    PosixFileSystem files;
    // Not even the parent "data" exists yet: the first move has to make the whole trash.
    FreedesktopTrash trash(files, root / "data" / "Trash", ::getuid());
    fs::create_directories(root / "work" / "old" / "sub");
    writeFile(root / "work" / "old" / "sub" / "a.m4a", "audio");
    writeFile(root / "outside", "kept");
    fs::create_symlink(root / "outside", root / "work" / "old" / "link");
    writeFile(root / "work" / "a.txt", "first");

    auto folder = trash.moveToTrash(root / "work" / "old");
    ASSERT_TRUE(folder) << folder.error().message();
    EXPECT_EQ(*folder, root / "data" / "Trash" / "files" / "old");
    EXPECT_FALSE(fs::exists(root / "work" / "old"));
    EXPECT_EQ(readFile(*folder / "sub" / "a.m4a"), "audio");
    // The link travels as a link. Following it would have moved or copied the file outside, which
    // must stay.
    EXPECT_TRUE(fs::is_symlink(*folder / "link"));
    EXPECT_EQ(readFile(root / "outside"), "kept");
    EXPECT_EQ(fs::status(root / "data" / "Trash").permissions() & fs::perms::all, fs::perms::owner_all);

    // A leftover under files/ without its info file, as a crash between the steps leaves.
    writeFile(root / "data" / "Trash" / "files" / "a.txt.2", "orphan");
    auto first = trash.moveToTrash(root / "work" / "a.txt");
    writeFile(root / "work" / "a.txt", "second");
    auto second = trash.moveToTrash(root / "work" / "a.txt");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "a.txt");
    // "a.txt" is taken by the first move and "a.txt.2" by the orphan, so the second move gets 3. A
    // name counts as free only when both files/ and info/ have room for it.
    EXPECT_EQ(second->filename(), "a.txt.3");
    EXPECT_EQ(readFile(*first), "first");
    EXPECT_EQ(readFile(*second), "second");
    EXPECT_EQ(readFile(root / "data" / "Trash" / "files" / "a.txt.2"), "orphan");
    fs::path info = root / "data" / "Trash" / "info";
    EXPECT_FALSE(fs::exists(info / "a.txt.2.trashinfo"));
    // The expected text is not encoded, so this holds while the temporary folder's path has no
    // character that needs encoding.
    EXPECT_EQ(infoPathLine(info / "a.txt.3.trashinfo"), (root / "work" / "a.txt").string());
    EXPECT_EQ(infoPathLine(info / "old.trashinfo"), (root / "work" / "old").string());
}

TEST(FreedesktopTrash, AFailedStepLeavesTheItemInPlaceAndNoInfoFileBehind) {
    struct Case {
        const char* name;
        FileOperation operation;
        int n;
        int errorNumber;
    };
    // In the order of the steps: the info file is made, written and synced before the item is
    // renamed. A fault at a later row therefore leaves more to undo. EXDEV on the rename is
    // reported too, with no copy made instead.
    const Case cases[] = {
        {"info file create", FileOperation::open, 1, EACCES},
        {"info file write", FileOperation::write, 1, ENOSPC},
        {"info file sync", FileOperation::sync, 1, EIO},
        {"rename into the trash", FileOperation::rename, 1, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory root;
        PosixFileSystem disk;
        FaultInjectingFileSystem files(disk);
        FreedesktopTrash trash(files, root / "Trash", ::getuid());
        writeFile(root / "item", "data");
        files.failNth(c.operation, c.n, c.errorNumber);
        auto moved = trash.moveToTrash(root / "item");
        ASSERT_FALSE(moved);
        EXPECT_EQ(moved.error().errorNumber, c.errorNumber);
        EXPECT_EQ(readFile(root / "item"), "data");
        // is_empty throws for a folder that does not exist, so this also shows that both folders
        // were made before the step that failed.
        EXPECT_TRUE(fs::is_empty(root / "Trash" / "info"));
        EXPECT_TRUE(fs::is_empty(root / "Trash" / "files"));
    }
    TemporaryDirectory root;
    PosixFileSystem files;
    FreedesktopTrash trash(files, root / "Trash", ::getuid());
    auto missing = trash.moveToTrash(root / "missing");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().notFound());
}

// Runs `body` in a child with a private mount namespace, where a fresh tmpfs is another volume
// that disappears with the child. Returns the child's report: empty for success, "skip" when
// this machine does not allow the mount.
std::string inPrivateVolume(const fs::path& mountPoint, const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe failed";
    // The child works on copies of the parent's objects and leaves through _exit, so their
    // destructors and the exit handlers do not run a second time.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report;
        // The order matters: first a mount namespace of its own, then every mount in it made
        // private, and only then the tmpfs. Without the middle step the new mount could spread
        // back to the parent's namespace.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0) {
            report = "skip";
        } else {
            // The verdict is returned as text because a gtest failure recorded in the child would
            // be lost with it.
            report = body();
        }
        (void)!::write(pipeEnds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    // Reading ends when the last writing end is closed, so the parent had to close its own first.
    // It also comes before waitpid: a child with more to say than the pipe holds would otherwise
    // wait for a reader that is waiting for it.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as failed whatever it managed to write.
    if (!WIFEXITED(status)) return "child died";
    return report;
}

TEST(FreedesktopTrash, AnItemOnAnotherVolumeGoesToThatVolumesOwnTrash) {
    TemporaryDirectory root;
    fs::create_directories(root / "volume");
    std::string report = inPrivateVolume(root / "volume", [&]() -> std::string {
        PosixFileSystem files;
        uid_t user = ::getuid();
        // The home trash lies outside the mounted volume, so a rename into it would have to cross
        // file systems.
        FreedesktopTrash trash(files, root / "home" / "Trash", user);
        fs::create_directories(root / "volume" / "Library");
        writeFile(root / "volume" / "Library" / "old backup", "x");
        auto moved = trash.moveToTrash(root / "volume" / "Library" / "old backup");
        if (!moved) return "move failed: " + moved.error().message();
        fs::path volumeTrash = root / "volume" / (".Trash-" + std::to_string(user));
        if (*moved != volumeTrash / "files" / "old backup") return "moved to " + moved->string();
        if ((fs::status(volumeTrash).permissions() & fs::perms::all) != fs::perms::owner_all) return "not 0700";
        // On a volume the path is stored relative to the volume's top folder, so it stays right
        // wherever the volume is mounted next.
        if (infoPathLine(volumeTrash / "info" / "old backup.trashinfo") != "Library/old%20backup")
            return "info path " + infoPathLine(volumeTrash / "info" / "old backup.trashinfo");
        if (fs::exists(root / "home" / "Trash" / "files" / "old backup")) return "went to the home trash";

        // A volume Trash that is a link to somewhere else is refused, and the item stays.
        fs::remove_all(volumeTrash);
        fs::create_directories(root / "volume" / "elsewhere");
        fs::create_directory_symlink(root / "volume" / "elsewhere", volumeTrash);
        writeFile(root / "volume" / "second", "y");
        auto refused = trash.moveToTrash(root / "volume" / "second");
        if (refused) return "followed a link as the trash";
        if (!fs::exists(root / "volume" / "second") || !fs::is_empty(root / "volume" / "elsewhere"))
            return "refused move changed something";
        return "";
    });
    if (report == "skip") GTEST_SKIP() << "no private mounts allowed here";
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace nolt
