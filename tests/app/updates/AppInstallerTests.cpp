// The staged installer on real folders: an update archive unpacked beside the install folder,
// checked by running its own program, and swapped in atomically; the old copy goes to a real
// freedesktop Trash (or is deleted when the Trash refuses it); every failure leaves the folder
// as it was and nothing hidden behind; hostile archives are refused before anything is written
// outside the staged folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "app/updates/AppInstaller.h"
#include "app/updates/InstallFolder.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/app/UpdateArchiveFixture.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Installs update archives into a temporary folder that holds an Applications folder, the archive
// and a Trash. An installing test writes an archive, runs an InstallFolder::Installer on it and
// then looks at the outcome or the failing step, at the names left in Applications, and at the
// program in the destination. newLine and oldLine tell the two copies apart: verify() giving 0 for
// oldLine after a failure shows that the old program is still in place and runs. Tests that need
// an earlier copy call installOld() first.
class AppInstallerTest : public ::testing::Test {
protected:
    const std::string newLine = UpdateSettingsText::versionLine("2.0", "60");
    const std::string oldLine = UpdateSettingsText::versionLine("1.4", "52");

    fs::path apps() const { return folder / "Applications"; }
    fs::path destination() const { return apps() / "Nolt"; }
    fs::path archive() const { return folder / "Nolt-60.update"; }

    void SetUp() override { fs::create_directories(apps()); }

    // An installed copy of build 52 at the destination.
    void installOld() {
        fs::create_directories(destination() / "bin");
        fs::create_directories(destination() / "lib");
        test::writeFile(destination() / "bin" / "nolt", test::versionScript(oldLine));
        // The check runs this script, so it has to be executable; a plain written file would not
        // be.
        fs::permissions(destination() / "bin" / "nolt", fs::perms::owner_all);
    }

    std::expected<AppInstaller::Outcome, AppInstaller::Failure> install(const AppInstaller& installer) {
        return installer.install(files, archive(), destination());
    }
    // The installer expects newLine, so an archive whose program reports another line fails the
    // check.
    InstallFolder::Installer installer() { return InstallFolder::Installer(files, trash, newLine); }

    // What the destination's folder holds: only "Nolt", never a hidden item.
    std::vector<std::string> appsNames() {
        // If the folder can't be listed the result is "?", which can equal neither an empty folder
        // nor the expected "Nolt". Hidden entries are included so that a staged or backup folder
        // left behind shows up.
        return files.listFolder(apps(), HiddenEntries::include).value_or(std::vector<std::string>{"?"});
    }
    std::string installedLine() { return test::readFile(destination() / "share" / "nolt" / "readme.txt"); }

    test::TemporaryDirectory folder;
    PosixFileSystem files;
    // Built from folder and files, so both must be declared above it.
    FreedesktopTrash trash{files, folder / "Trash", ::getuid()};
};

TEST_F(AppInstallerTest, whereNothingIsInstalledTheCopyIsMovedIntoPlaceAndNothingHiddenStays) {
    test::writeArchive(archive(), test::installEntries(newLine));
    const auto outcome = install(installer());
    ASSERT_TRUE(outcome) << outcome.error().message();
    // The false says that no old copy went to the Trash, as there was none.
    EXPECT_EQ(*outcome, (AppInstaller::Outcome{AppInstaller::Outcome::Kind::copied, false}));
    EXPECT_EQ(appsNames(), std::vector<std::string>{"Nolt"});
    EXPECT_EQ(installedLine(), newLine);
    EXPECT_EQ(InstallFolder::verify(files, destination(), newLine), 0);
    // The link in the archive arrives as a link with its relative target, not as a copy of the
    // file it names.
    EXPECT_EQ(fs::read_symlink(destination() / "lib" / "libnolt.so.1"), "libnolt.so.1.0");
    // Exactly 0755: others can read and enter the folder, but only its owner can write there.
    EXPECT_EQ(fs::status(destination()).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
}

TEST_F(AppInstallerTest, anInstalledCopyIsReplacedAndGoesToTheTrashOrIsDeletedWhenTheTrashRefuses) {
    struct Case {
        const char* name;
        bool trashWorks;
    };
    for (const Case& c : {Case{"trash", true}, Case{"no trash", false}}) {
        SCOPED_TRACE(c.name);
        // The Trash is emptied as well as the destination; otherwise the second round would find
        // the copy that the first one trashed.
        fs::remove_all(destination());
        fs::remove_all(folder / "Trash");
        installOld();
        test::writeArchive(archive(), test::installEntries(newLine));
        // Only recycle() is replaced, so the swap itself is real. A refused Trash then still gives
        // a successful outcome, with false as its second value.
        struct TrashRefuses final : InstallFolder::Installer {
            using Installer::Installer;
            std::expected<void, Error> recycle(const fs::path&) const override {
                return std::unexpected(Error{.code = EXDEV, .description = "The Trash refused it."});
            }
        };
        const InstallFolder::Installer trashing = installer();
        const TrashRefuses refusing(files, trash, newLine);
        // Chosen by reference, so nothing is copied and the virtual call still reaches the
        // recycle() of TrashRefuses.
        const AppInstaller& chosen = c.trashWorks ? static_cast<const AppInstaller&>(trashing) : refusing;
        const auto outcome = install(chosen);
        ASSERT_TRUE(outcome) << outcome.error().message();
        EXPECT_EQ(*outcome, (AppInstaller::Outcome{AppInstaller::Outcome::Kind::replaced, c.trashWorks}));
        EXPECT_EQ(appsNames(), std::vector<std::string>{"Nolt"});
        EXPECT_EQ(InstallFolder::verify(files, destination(), newLine), 0);
        // The old copy, with its program, is in the Trash, or gone.
        const auto trashed = files.listFolder(folder / "Trash" / "files", HiddenEntries::include);
        if (c.trashWorks) {
            ASSERT_TRUE(trashed && trashed->size() == 1u);
            // The trashed folder carries the backup name the old copy had during the swap, not
            // "Nolt".
            EXPECT_TRUE(trashed->front().starts_with(AppInstaller::backupPrefix)) << trashed->front();
            EXPECT_EQ(InstallFolder::verify(files, folder / "Trash" / "files" / trashed->front(), oldLine), 0);
        } else {
            // A Trash folder that was never made can't be listed, and that counts as empty here.
            EXPECT_TRUE(!trashed || trashed->empty());
        }
    }
}

TEST_F(AppInstallerTest, aCopyThatFailsItsCheckStopsAtTheSignatureStepWithItsStatusAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<test::ArchiveEntry> entries;
        int status;
    };
    std::vector<test::ArchiveEntry> noProgram = test::installEntries(newLine);
    // Entry 1 is the program. The erase depends on the order in which installEntries() lists its
    // entries.
    noProgram.erase(noProgram.begin() + 1);
    // The 7 is the program's own exit status, handed on unchanged; the other two are codes of
    // InstallFolder for a program that runs but reports build 59, and for one that isn't there.
    const std::vector<Case> cases{
        {"exits with 7", test::installEntries(newLine, 7), 7},
        {"reports another build", test::installEntries(UpdateSettingsText::versionLine("2.0", "59")),
         InstallFolder::otherBuild},
        {"has no program", noProgram, InstallFolder::missingProgram},
    };
    // One installed copy serves all cases, since none of them may change it.
    installOld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeArchive(archive(), c.entries);
        const auto outcome = install(installer());
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().step, AppInstaller::Step::signature);
        ASSERT_TRUE(outcome.error().underlying);
        EXPECT_EQ(outcome.error().underlying->domain, AppInstaller::Error::Domain::status);
        EXPECT_EQ(outcome.error().underlying->code, c.status);
        EXPECT_EQ(appsNames(), std::vector<std::string>{"Nolt"});
        EXPECT_EQ(InstallFolder::verify(files, destination(), oldLine), 0);
    }
}

TEST_F(AppInstallerTest, aFailedSwapStopsAtTheInstallStepKeepsTheOldCopyAndRemovesTheStagedOne) {
    installOld();
    test::writeArchive(archive(), test::installEntries(newLine));
    // Wraps the fixture's file system. The Trash still works on `files` directly, so the injected
    // fault can't hit it.
    FaultInjectingFileSystem faulty(files);
    // The swap is the first rename after the staged copy passed its check.
    struct SwapFails final : InstallFolder::Installer {
        SwapFails(FaultInjectingFileSystem& files, Trash& trash, std::string line)
            : Installer(files, trash, std::move(line)), faulty(files) {}
        std::int32_t verify(const fs::path& staged) const override {
            const std::int32_t status = Installer::verify(staged);
            // Armed after the real check has run, so the 1 means the next rename from here. EXDEV
            // is what a rename across file systems reports.
            faulty.failNth(FileOperation::rename, 1, EXDEV);
            return status;
        }
        // A reference, because verify() is const and still has to arm a fault in the file system.
        FaultInjectingFileSystem& faulty;
    };
    const SwapFails chosen(faulty, trash, newLine);
    // Called directly rather than through the fixture's install(), which passes `files`; a rename
    // made there would miss the fault.
    const auto outcome = chosen.install(faulty, archive(), destination());
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().step, AppInstaller::Step::install);
    ASSERT_TRUE(outcome.error().underlying);
    EXPECT_EQ(outcome.error().underlying->code, EXDEV);
    EXPECT_EQ(outcome.error().underlying->description,
              std::string("Nolt could not swap in the new copy: ") + std::strerror(EXDEV));
    // Only "Nolt" is left, so the staged copy was removed after the failed swap.
    EXPECT_EQ(appsNames(), std::vector<std::string>{"Nolt"});
    EXPECT_EQ(InstallFolder::verify(files, destination(), oldLine), 0);
}

TEST_F(AppInstallerTest, aHostileArchiveIsRefusedAtTheCopyStepAndNothingLeavesTheStagedFolder) {
    struct Case {
        const char* name;
        test::ArchiveEntry entry;
    };
    // Several cases aim at the same spot by different ways: "bin/../../escape" goes into bin, back
    // to the staged folder and out beside it, and a link in lib to "../../escape" climbs equally
    // far. libnolt.so.1 is itself a link in the normal entries, so a file below it would be
    // written through that link. "bin/nolt/" names the program again, this time as a folder.
    const std::vector<Case> cases{
        {"absolute path", {"/tmp/nolt-escape", "x"}},
        {"parent folder", {"../escape", "x"}},
        {"parent inside", {"bin/../../escape", "x"}},
        {"link to an absolute place", {"lib/evil", "/etc/passwd", S_IFLNK | 0777}},
        {"link that climbs out", {"lib/evil", "../../escape", S_IFLNK | 0777}},
        {"device file", {"dev", "", S_IFCHR | 0644}},
        {"pipe", {"fifo", "", S_IFIFO | 0644}},
        {"a file through a link", {"lib/libnolt.so.1/escape", "x"}},
        {"a name given twice", {"bin/nolt/", "", S_IFDIR | 0755}},
    };
    installOld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<test::ArchiveEntry> entries = test::installEntries(newLine);
        // The bad entry is added to an otherwise complete archive, so it alone can be the reason
        // for the refusal.
        entries.push_back(c.entry);
        test::writeArchive(archive(), entries);
        const auto outcome = install(installer());
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().step, AppInstaller::Step::copy);
        EXPECT_EQ(appsNames(), std::vector<std::string>{"Nolt"});
        EXPECT_EQ(InstallFolder::verify(files, destination(), oldLine), 0);
        // Climbing out of the staged folder lands beside it, or one level further up.
        EXPECT_FALSE(fs::exists(apps() / "escape"));
        EXPECT_FALSE(fs::exists(folder / "escape"));
        EXPECT_FALSE(fs::exists("/tmp/nolt-escape"));
    }
}

TEST_F(AppInstallerTest, onlyAUserOwnedWritableInstallFolderOutsideUsrIsReplacedInPlace) {
    installOld();
    // From bin/nolt the install folder is two levels up. The same shape of path where nothing is
    // installed gives no folder.
    EXPECT_EQ(InstallFolder::containing(files, destination() / "bin" / "nolt"), destination());
    EXPECT_TRUE(InstallFolder::replaceable(files, destination()));
    EXPECT_EQ(InstallFolder::containing(files, folder / "bin" / "nolt"), std::nullopt);
    EXPECT_FALSE(InstallFolder::replaceable(files, "/usr/lib/nolt"));
    EXPECT_FALSE(InstallFolder::replaceable(files, "/"));
    // A folder of another user (a shared install) is not replaced, nor one the person cannot
    // write (root may write anything, so that half runs only for other users).
    ASSERT_EQ(::chown(destination().c_str(), ::getuid() + 1, static_cast<gid_t>(-1)) == 0, ::geteuid() == 0);
    // Only root can give a folder away, so the chown above must succeed exactly when this runs as
    // root. The group -1 leaves the group as it is.
    if (::geteuid() == 0) {
        EXPECT_FALSE(InstallFolder::replaceable(files, destination()));
        ASSERT_EQ(::chown(destination().c_str(), ::getuid(), static_cast<gid_t>(-1)), 0);
    } else {
        // The folder around the install is made unwritable, not the install itself: swapping
        // renames entries there, which needs write permission on that parent.
        fs::permissions(apps(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(InstallFolder::replaceable(files, destination()));
        // Restored so that the temporary folder can be deleted. The check before it is an EXPECT,
        // which lets the test reach this line even when it fails.
        fs::permissions(apps(), fs::perms::owner_all);
    }
}

}  // namespace
}  // namespace nolt
