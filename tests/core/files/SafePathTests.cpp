#include "core/files/SafePath.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;
using test::writeFile;

TEST(SafePathJoin, RefusesHostilePaths) {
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
    std::filesystem::create_symlink(root / "outside.txt", library / "meetings" / "M" / "escape.json");
    std::filesystem::create_symlink(library / "meetings" / "M", root / "linked-meeting");

    EXPECT_EQ(SafePath::resolvesInside(files, library, library / "meetings" / "M" / "meeting.json"), true);
    EXPECT_EQ(SafePath::resolvesInside(files, library, library / "meetings" / "M" / "escape.json"), false);
    // A path outside that leads inside through a link is inside.
    EXPECT_EQ(SafePath::resolvesInside(files, library, root / "linked-meeting" / "meeting.json"), true);
    EXPECT_EQ(SafePath::resolvesInside(files, library, library), false);
    // A sibling whose name starts with the base's name is not inside it.
    std::filesystem::create_directories(root / "library-old");
    EXPECT_EQ(SafePath::resolvesInside(files, library, root / "library-old"), false);

    auto missing = SafePath::resolvesInside(files, library, library / "missing");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().notFound());
}

}  // namespace
}  // namespace nolt
