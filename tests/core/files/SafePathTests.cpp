/*
 * Checks the guards that keep a stored relative path within its folder. SafePath::join works on
 * the text alone, resolvesInside follows the links of a path that exists, and joinInside brings
 * the two together for paths that may not exist yet. The last test turns to removeFileInside,
 * which applies the same limit to a deletion. Links are laid both ways across the folder's edge,
 * so a check of names alone and a check of targets alone would give different answers.
 */
#include "core/files/SafePath.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;
using test::writeFile;

TEST(SafePathJoin, RefusesHostilePaths) {
    // Besides paths that climb out, this covers those that come back to the folder itself ("", "."
    // and "a/.."), empty components and a trailing slash. The entries with a zero byte need an
    // explicit length: built from the bare literal, the view would end at the zero and hold only
    // the 16 characters of "attachments/evil" instead of 21.
    const std::string_view hostile[] = {
        "../x",
        "a/../../x",
        "/etc/passwd",
        "a/./../..",
        "",
        ".",
        "a/..",
        "..",
        "a//b",
        "attachments/",
        std::string_view("attachments/evil\0.pdf", 21),
        std::string_view("\0", 1),
    };
    for (std::string_view relative : hostile) {
        EXPECT_FALSE(SafePath::join("/library/meetings/M", relative)) << relative;
    }
}

TEST(SafePathJoin, NormalisesPathsThatStayInside) {
    struct Case {
        std::string_view relative;
        std::string_view expected;
    };
    // The folder need not exist, since nothing is looked up on disk. A ".." is allowed while the
    // path stays below the folder: "audio/../attachments/A.pdf" goes down one step, back one, and
    // then on to the attachment.
    const Case cases[] = {
        {"meeting.json", "/library/meetings/M/meeting.json"},
        {"attachments/A.pdf", "/library/meetings/M/attachments/A.pdf"},
        {"./audio/./mic.m4a", "/library/meetings/M/audio/mic.m4a"},
        {"audio/../attachments/A.pdf", "/library/meetings/M/attachments/A.pdf"},
        {"a\\..\\b", "/library/meetings/M/a\\..\\b"},  // a backslash is an ordinary character here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafePath::join("/library/meetings/M", c.relative), std::filesystem::path(c.expected)) << c.relative;
    }
}

TEST(SafePathResolvesInside, FollowsLinksBeforeJudging) {
    TemporaryDirectory root;
    PosixFileSystem files;
    auto library = root / "library";
    std::filesystem::create_directories(library / "meetings" / "M");
    writeFile(library / "meetings" / "M" / "meeting.json", "{}");
    writeFile(root / "outside.txt", "x");
    // The name lies in the library but its target does not; the next link is the reverse. Together
    // they show that the target decides, not the spelling.
    std::filesystem::create_symlink(root / "outside.txt", library / "meetings" / "M" / "escape.json");
    std::filesystem::create_symlink(library / "meetings" / "M", root / "linked-meeting");

    // The result is a success holding true or false, or an error. An error equals neither value,
    // so the comparisons with false below cannot pass because a lookup failed.
    EXPECT_EQ(SafePath::resolvesInside(files, library, library / "meetings" / "M" / "meeting.json"), true);
    EXPECT_EQ(SafePath::resolvesInside(files, library, library / "meetings" / "M" / "escape.json"), false);
    // A path outside that leads inside through a link is inside.
    EXPECT_EQ(SafePath::resolvesInside(files, library, root / "linked-meeting" / "meeting.json"), true);
    // Inside means strictly below: the base does not count as lying in itself.
    EXPECT_EQ(SafePath::resolvesInside(files, library, library), false);
    // A sibling whose name starts with the base's name is not inside it.
    std::filesystem::create_directories(root / "library-old");
    EXPECT_EQ(SafePath::resolvesInside(files, library, root / "library-old"), false);

    // Links can only be followed on a path that exists, so a missing one is an error and not a
    // plain "no".
    auto missing = SafePath::resolvesInside(files, library, library / "missing");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().notFound());
}

// A stored path reaches a file only when every link on its way stays inside the folder.
TEST(SafePathJoinInside, RefusesLinksThatLeadOutOfTheFolder) {
    TemporaryDirectory root;
    PosixFileSystem files;
    const auto folder = root / "meetings" / "M";
    std::filesystem::create_directories(folder / "audio");
    std::filesystem::create_directories(root / "outside");
    writeFile(folder / "audio" / "take.m4a", "a");
    writeFile(root / "outside" / "secret.m4a", "s");
    std::filesystem::create_symlink(root / "outside" / "secret.m4a", folder / "file-out.m4a");
    std::filesystem::create_symlink(root / "outside", folder / "folder-out");
    std::filesystem::create_symlink(folder / "audio" / "take.m4a", folder / "file-in.m4a");
    std::filesystem::create_symlink(folder / "audio", folder / "folder-in");
    std::filesystem::create_symlink(root / "outside" / "gone.m4a", folder / "dangling.m4a");
    // Leads to the folder itself and not below it. Paths through it are refused, even though they
    // would end at a file that belongs to the folder.
    std::filesystem::create_symlink(folder, folder / "itself");

    struct Case {
        std::string_view relative;
        bool kept;
    };
    // Missing names are accepted as long as the part that exists stays inside, so a file can be
    // joined before it is made. "folder-out/new.m4a" does not exist either, but its parent already
    // leads out. The last case would come back to the same folder and is refused because it leaves
    // it on the way.
    const Case cases[] = {
        {"audio/take.m4a", true},          {"audio/not-yet.m4a", true},
        {"missing/folder/take.m4a", true}, {"file-in.m4a", true},
        {"folder-in/take.m4a", true},      {"file-out.m4a", false},
        {"folder-out/secret.m4a", false},  {"folder-out/new.m4a", false},
        {"dangling.m4a", false},           {"itself/audio/take.m4a", false},
        {"../M/audio/take.m4a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        const std::optional<std::filesystem::path> joined = SafePath::joinInside(files, folder, c.relative);
        // A kept path comes back as join spells it, with its links unresolved: "file-in.m4a" stays
        // that name and does not become "audio/take.m4a".
        EXPECT_EQ(joined, c.kept ? SafePath::join(folder, c.relative) : std::nullopt);
    }
}

}  // namespace
}  // namespace nolt

namespace nolt {
namespace {

// A removal inside a folder reaches only what lies in it: no link in the folder's place or on
// the way is followed, so nothing outside goes.
TEST(RemoveFileInside, RemovesOnlyWhatLiesInsideTheFolder) {
    PosixFileSystem files;
    test::TemporaryDirectory temporary;
    const std::filesystem::path root = temporary.path();
    const std::filesystem::path folder = root / "meeting";
    const std::filesystem::path outside = root / "outside";
    std::filesystem::create_directories(folder / "audio");
    std::filesystem::create_directories(outside);
    test::writeFile(folder / "audio" / "mic.m4a", "mic");
    test::writeFile(outside / "mic.m4a", "elsewhere");
    std::filesystem::create_directory_symlink(outside, folder / "linked");
    std::filesystem::create_directory_symlink(folder, root / "linked meeting");
    std::filesystem::create_symlink(outside / "mic.m4a", folder / "file link.m4a");
    struct Case {
        std::filesystem::path folder;
        std::string relative;
        bool removed;
    };
    // The order counts. The refused route to audio/mic.m4a through the linked folder is tried
    // while the file is still there; the last case is the one that removes it.
    const std::vector<Case> cases{
        {folder, "linked/mic.m4a", false},
        {root / "linked meeting", "audio/mic.m4a", false},
        {folder, "../outside/mic.m4a", false},
        {folder, "/etc/hostname", false},
        {folder, "", false},
        // The link itself goes; what it names stays.
        {folder, "file link.m4a", true},
        {folder, "audio/mic.m4a", true},
    };
    for (const Case& test : cases) {
        const std::expected<bool, FileError> removed = files.removeFileInside(test.folder, test.relative);
        EXPECT_EQ(removed.has_value() && *removed, test.removed) << test.folder << " " << test.relative;
        // A refusal has to be an error. A plain false is kept for a file that was already gone, as
        // the end of the test shows.
        if (!test.removed) {
            EXPECT_FALSE(removed.has_value()) << test.folder << " " << test.relative;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(outside / "mic.m4a"));
    EXPECT_FALSE(std::filesystem::exists(folder / "audio" / "mic.m4a"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "file link.m4a"));
    // Already gone: nothing removed, and no failure.
    const std::expected<bool, FileError> again = files.removeFileInside(folder, "audio/mic.m4a");
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(*again);
}

}  // namespace
}  // namespace nolt
