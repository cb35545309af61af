// Where a copy of Nolt lies and how builds compare: the kinds with this system's places, the
// launch check's verdict, and the question asked before an installed copy is replaced.
#include <gtest/gtest.h>

#include "app/feedback/AppLocation.h"
#include "app/updates/AppPlacement.h"

namespace nolt {
namespace {

using Kind = AppLocation::Kind;
using AppPlacement::BuildComparison;

// Sorts program paths into kinds of places, derives whether the program should move, and ranks two
// builds before one replaces the other. The path, the home folder and the volume probe are all
// handed in as arguments, so the cases are plain text and don't depend on this machine's own
// folders. removable() makes such a probe: it answers with one mount point for the paths below it
// and with nothing for the rest.
AppLocation::VolumeProbe removable(std::string mount) {
    return [mount](std::string_view path) -> std::optional<std::string> {
        // The added slash makes the match end at a whole name: "/media/sam/NOLT2/x" is not below
        // "/media/sam/NOLT".
        if (path.starts_with(mount + "/")) return mount;
        return std::nullopt;
    };
}

TEST(AppLocation, kindsOfThisSystemsPlaces) {
    const auto probe = removable("/media/sam/NOLT");
    struct Row {
        const char* path;
        Kind kind;
    };
    // Some rows differ only slightly: a volume counts as a disk image only when the probe reports
    // it, so USB is `other`, and "Downloadsx" must not pass for Downloads.
    for (const Row& row : std::vector<Row>{
             {"/opt/nolt/bin/nolt", Kind::applications},
             {"/usr/lib/nolt/bin/nolt", Kind::applications},
             {"/home/sam/.local/lib/nolt/bin/nolt", Kind::userApplications},
             {"/home/sam/Applications/Nolt/bin/nolt", Kind::userApplications},
             {"/home/sam/Downloads/Nolt/bin/nolt", Kind::downloads},
             {"/home/sam/Desktop/Nolt/bin/nolt", Kind::desktop},
             {"/media/sam/NOLT/Nolt/bin/nolt", Kind::diskImage},
             {"/media/sam/USB/Nolt/bin/nolt", Kind::other},
             {"/tmp/.mount_NoltXy12/usr/bin/nolt", Kind::translocated},
             {"/home/sam/Downloadsx/nolt", Kind::other},
             {"/srv/nolt", Kind::other},
         }) {
        EXPECT_EQ(AppLocation::kindOf(row.path, "/home/sam", probe), row.kind) << row.path;
        // A home folder given with a closing slash must lead to the same kinds.
        EXPECT_EQ(AppLocation::kindOf(row.path, "/home/sam/", probe), row.kind) << row.path;
    }
}

TEST(AppLocation, aPackedProgramRunFromDownloadsWouldMoveAndTrashItsOriginal) {
    const AppLocation location = AppLocation::classify(
        "/tmp/.mount_Nolt/usr/bin/nolt", std::string_view("/home/sam/Downloads/Nolt.AppImage"), "/home/sam", {});
    EXPECT_EQ(location.kind, Kind::translocated);
    EXPECT_EQ(location.originalKind, Kind::downloads);
    EXPECT_EQ(location.originalPath, "/home/sam/Downloads/Nolt.AppImage");
    EXPECT_TRUE(location.needsMove);
    EXPECT_TRUE(location.trashOriginal);

    // Runs from the same sort of temporary mount, but the packed file lies in /opt: the place of
    // the original decides about the move.
    EXPECT_FALSE(AppLocation::classify("/tmp/.mount_Nolt/nolt", std::string_view("/opt/Nolt.AppImage"), "/home/sam", {})
                     .needsMove);
    EXPECT_FALSE(AppLocation::classify("/srv/nolt/bin/nolt", std::nullopt, "/home/sam", {}).needsMove);
    const AppLocation image =
        AppLocation::classify("/media/sam/NOLT/nolt", std::nullopt, "/home/sam", removable("/media/sam/NOLT"));
    // The probe's answer becomes the volume to eject, and the program on that volume is not
    // trashed.
    EXPECT_EQ(image.volumeToEject, "/media/sam/NOLT");
    EXPECT_FALSE(image.trashOriginal);
}

TEST(AppPlacement, theLaunchCheckNeverNeedsToMoveAnything) {
    EXPECT_EQ(AppPlacement::launchCheck(), AppPlacement::SkipReason::notNeeded);
}

TEST(AppPlacement, buildsCompareTheirDigitRunsAsNumbers) {
    using AppPlacement::compareBuilds;
    // As text "1.2.10" would sort before "1.2.9"; as numbers 10 is above 9. The same goes for "99"
    // and "100".
    EXPECT_EQ(compareBuilds("1.2.10", "1.2.9"), BuildComparison::installedNewer);
    EXPECT_EQ(compareBuilds("99", "100"), BuildComparison::incomingNewer);
    EXPECT_EQ(compareBuilds("52", "52"), BuildComparison::sameBuild);
    // An empty or absent build can't be ranked, so it counts as neither older nor newer.
    EXPECT_EQ(compareBuilds("", "52"), BuildComparison::unknown);
    EXPECT_EQ(compareBuilds(std::nullopt, "52"), BuildComparison::unknown);
}

TEST(AppPlacement, aNewerInstalledCopyGetsTheDowngradeQuestion) {
    const BundleVersion installed{"1.5", "60"};
    const BundleVersion incoming{"1.4", "52"};
    const auto prompt = AppPlacement::replacePrompt("/home/sam/Applications", "/home/sam", installed, incoming);
    EXPECT_TRUE(prompt.isDowngrade);
    EXPECT_EQ(prompt.messageText, "Replace a newer Nolt with an older one?");
    EXPECT_EQ(prompt.buttons, (std::vector<std::string>{"Keep Newer Version", "Replace with Older"}));
    EXPECT_TRUE(prompt.informativeText.starts_with("~/Applications already has Nolt 1.5 (60), which is newer"));
    const auto ordinary = AppPlacement::replacePrompt("/opt", "/home/sam", BundleVersion{}, incoming);
    EXPECT_FALSE(ordinary.isDowngrade);
    // The first 34 characters end inside the next sentence, at "Repla". An installed copy without
    // version or build is shown with "?" for both and doesn't count as a downgrade.
    EXPECT_EQ(ordinary.informativeText.substr(0, 34), "/opt already has Nolt ? (?). Repla");
}

}  // namespace
}  // namespace nolt
