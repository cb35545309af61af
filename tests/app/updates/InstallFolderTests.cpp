// What the install folders tell: the version another copy's program reports (read from a real
// program in a real folder) and the inventory made of it; the removable volumes of the mount
// table; and the version line read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/feedback/AppInstallInventory.h"
#include "app/updates/RemovableMount.h"
#include "app/updates/InstallFolder.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/app/UpdateArchiveFixture.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = AppLocation::Kind;

TEST(InstallFolder, anotherCopysVersionIsWhatItsProgramReports) {
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    const fs::path copy = folder / "Applications" / "Nolt";
    fs::create_directories(copy / "bin");
    fs::create_directories(copy / "lib");
    test::writeFile(copy / "bin" / "nolt", test::versionScript(UpdateSettingsText::versionLine("1.4", "52")));
    fs::permissions(copy / "bin" / "nolt", fs::perms::owner_all);
    EXPECT_EQ(InstallFolder::version(copy), (BundleVersion{.version = "1.4", .build = "52"}));
    // The copy in this home's Applications folder, as the running test program sees it.
    const AppInstallInventory current = InstallFolder::inventory(files, folder.path().string());
    ASSERT_FALSE(current.otherCopies.empty());
    EXPECT_EQ(current.otherCopies.back(), (AppInstallInventory::Copy{Kind::userApplications, {"1.4", "52"}}));
    // A copy that says something else, or has no program, tells nothing.
    test::writeFile(copy / "bin" / "nolt", test::versionScript("hello"));
    EXPECT_EQ(InstallFolder::version(copy), BundleVersion{});
    EXPECT_EQ(InstallFolder::version(folder / "nothing"), BundleVersion{});
}

TEST(UpdateSettingsText, theVersionLineReadsBack) {
    struct Case {
        std::string line;
        BundleVersion version;
    };
    const std::vector<Case> cases{
        {UpdateSettingsText::versionLine("1.4", "52"), {.version = "1.4", .build = "52"}},
        {UpdateSettingsText::versionLine("", "52"), {.version = std::nullopt, .build = "52"}},
        {UpdateSettingsText::versionLine("2.0 beta", ""), {.version = "2.0 beta", .build = std::nullopt}},
        {"Nolt", {}},
        {"nolt 1.4 (build 52)", {}},
        {"Nolt 1.4 (build 52", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(UpdateSettingsText::versionOfLine(c.line), c.version) << c.line;
}

TEST(RemovableMount, theRemovableMountThatHoldsAPath) {
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sdb1 /media/sam/USB vfat rw 0 0\n"
        "/dev/loop3 /media/sam/USB/inner squashfs ro 0 0\n"
        "/dev/sdc1 /run/media/sam/My\\040Disk exfat rw 0 0\n"
        "/dev/sdd1 /mnt/data ext4 rw 0 0\n";
    struct Case {
        const char* path;
        std::optional<std::string> mount;
    };
    const std::vector<Case> cases{
        {"/media/sam/USB/Nolt/bin/nolt", "/media/sam/USB"},
        {"/media/sam/USB/inner/Nolt", "/media/sam/USB/inner"},
        {"/run/media/sam/My Disk/Nolt", "/run/media/sam/My Disk"},
        {"/media/sam/USBX/Nolt", std::nullopt},
        {"/mnt/data/Nolt", std::nullopt},
        {"/home/sam/Nolt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RemovableMount::mountPoint(c.path, mounts), c.mount) << c.path;
}

}  // namespace
}  // namespace nolt
