// Which copy of Nolt runs and which others are installed: the standard places in their order,
// never the running copy itself, each with the version its program reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "app/feedback/AppInstallInventory.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = AppLocation::Kind;

// Places where a copy is installed, each reporting its version.
AppInstallInventory::Probe installedAt(std::set<fs::path> folders) {
    return AppInstallInventory::Probe{
        .installed = [folders](const fs::path& folder) { return folders.contains(folder); },
        .version =
            [](const fs::path& folder) {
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
        {"/home/sam/Downloads/Nolt",
         "/home/sam",
         {"/opt/Nolt", "/home/sam/Applications/Nolt"},
         {Kind::downloads, {{Kind::applications, everyone}, {Kind::userApplications, personal}}}},
        {"/opt/Nolt",
         "/home/sam",
         {"/opt/Nolt", "/home/sam/Applications/Nolt"},
         {Kind::applications, {{Kind::userApplications, personal}}}},
        // A home given with a trailing "/" is the same home.
        {"/home/sam/Applications/Nolt",
         "/home/sam/",
         {"/opt/Nolt", "/home/sam/Applications/Nolt"},
         {Kind::userApplications, {{Kind::applications, everyone}}}},
        {"/srv/nolt/bin/nolt", "/home/sam", {}, {Kind::other, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppInstallInventory::of(c.running, c.home, installedAt(c.installed)), c.inventory) << c.running;
    }
}

}  // namespace
}  // namespace nolt
