#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "core/files/PosixFileSystem.h"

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

    ASSERT_TRUE(files.renameNoReplace(folder / ".staging-1", folder / "Bundle"));
    EXPECT_EQ(readFile(folder / "Bundle" / "manifest.json"), "{}");
    EXPECT_FALSE(files.exists(folder / ".staging-1"));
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
    ASSERT_TRUE(file->sync());
    ASSERT_TRUE(files.link(partial, published));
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
