// Which copy of Nolt runs and which others are installed: the standard places in their order,
// never the running copy itself, each with the version its program reports (read from a real
// program in a real folder); the removable volumes of the mount table; and the version line
// read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/shell/AppInstallInventory.h"
#include "app/shell/DiskImageVolume.h"
#include "app/shell/InstallFolder.h"
#include "app/shell/UpdateSettingsText.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/app/UpdateArchiveFixture.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = AppLocation::Kind;

// Places where a copy is installed, each reporting its version.
AppInstallInventory::Probe installedAt(std::set<fs::path> folders) {
    return AppInstallInventory::Probe{
        .installed = [folders](const fs::path& folder) { return folders.contains(folder); },
        .version = [](const fs::path& folder) {
            return BundleVersion{.version = folder.string() == "/opt/Nolt" ? "1.3" : "1.5", .build = "50"};
        },
        .volume = [](std::string_view) { return std::nullopt; }};
}

TEST(AppInstallInventory, listsTheOtherCopiesInTheStandardPlacesInOrderButNeverTheRunningOne) {
    const BundleVersion everyone{.version = "1.3", .build = "50"};
    const BundleVersion personal{.version = "1.5", .build = "50"};
    struct Case {
        const char* running;
        const char* home;
        std::set<fs::path> installed;
        AppInstallInventory inventory;
    };
    const std::vector<Case> cases{
        {"/home/sam/Downloads/Nolt", "/home/sam", {"/opt/Nolt", "/home/sam/Applications/Nolt"},
         {Kind::downloads, {{Kind::applications, everyone}, {Kind::userApplications, personal}}}},
        {"/opt/Nolt", "/home/sam", {"/opt/Nolt", "/home/sam/Applications/Nolt"},
         {Kind::applications, {{Kind::userApplications, personal}}}},
        // A home given with a trailing "/" is the same home.
        {"/home/sam/Applications/Nolt", "/home/sam/", {"/opt/Nolt", "/home/sam/Applications/Nolt"},
         {Kind::userApplications, {{Kind::applications, everyone}}}},
        {"/srv/nolt/bin/nolt", "/home/sam", {}, {Kind::other, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppInstallInventory::of(c.running, c.home, installedAt(c.installed)), c.inventory) << c.running;
    }
}

TEST(AppInstallInventory, anotherCopysVersionIsWhatItsProgramReports) {
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    const fs::path copy = folder / "Applications" / "Nolt";
    fs::create_directories(copy / "bin");
    fs::create_directories(copy / "lib");
    test::writeFile(copy / "bin" / "nolt", test::versionScript(UpdateSettingsText::versionLine("1.4", "52")));
    fs::permissions(copy / "bin" / "nolt", fs::perms::owner_all);
    EXPECT_EQ(InstallFolder::version(copy), (BundleVersion{.version = "1.4", .build = "52"}));
    // The copy in this home's Applications folder, as the running test program sees it.
    const AppInstallInventory current = AppInstallInventory::current(files, folder.path().string());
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

TEST(DiskImageVolume, theRemovableMountThatHoldsAPath) {
    const std::string mounts = "/dev/sda1 / ext4 rw 0 0\n"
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
    for (const Case& c : cases) EXPECT_EQ(DiskImageVolume::mountPoint(c.path, mounts), c.mount) << c.path;
}

}  // namespace
}  // namespace nolt
