// Backup and restore on a real mounted volume (ext4 through a loop device, or tmpfs), the
// volume tests/support/services/mounted-volume.sh mounts for this program: libraries and
// backups on the volume, moved between it and the build machine's own disk, a backup replaced
// into the volume's own Trash, a volume too small or full, and a read-only one.
#include "core/retention/LibraryBackup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>

#include "../BackupTestSupport.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"

namespace nolt {
namespace {

using test::makeTree;
using test::readFile;
using test::restoreRequest;
using test::snapshot;
using test::TemporaryDirectory;
using Kind = LibraryBackupError::Kind;
namespace fs = std::filesystem;

fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? fs::path(value) : fs::path();
}

// Within a microsecond: the file system interface carries times as double seconds, which hold
// no finer than about a quarter of a microsecond today.
::testing::AssertionResult sameTime(fs::file_time_type copied, fs::file_time_type original) {
    const auto apart = copied > original ? copied - original : original - copied;
    if (apart <= std::chrono::microseconds(1)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::chrono::duration_cast<std::chrono::nanoseconds>(apart).count()
                                         << " ns apart";
}

// A folder of its own on a mount of the volume, emptied again when the test ends so that the
// next test has the whole volume.
class VolumeFolder {
public:
    explicit VolumeFolder(const fs::path& mount)
        : mount_(mount), path_(mount / ("test-" + std::to_string(::getpid()))) {
        fs::create_directory(path_);
    }
    ~VolumeFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
        fs::remove_all(mount_ / (".Trash-" + std::to_string(::getuid())), ignored);
    }
    VolumeFolder(const VolumeFolder&) = delete;
    VolumeFolder& operator=(const VolumeFolder&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    fs::path mount_;
    fs::path path_;
};

// A library's content with audio of several megabytes, a modification time to keep, and the
// files that stay with this machine beside it.
const std::map<std::string, std::string> kContent{
    {"meetings/A/meeting.json", R"({"id":"A","title":"Roadmap"})"},
    {"meetings/A/audio/microphone-001.m4a", std::string(3'000'000, 'm')},
    {"meetings/A/audio/system-001.m4a", std::string(2'000'001, 's')},
    {"meetings/B/meeting.json", R"({"id":"B","title":"Standup"})"},
    {"settings.json", R"({"v":1})"},
    {"local/device-settings.json", "{}"},
    {"local/meeting-state/A.json", R"({"state":"ready"})"},
};
const std::map<std::string, std::string> kStaying{
    {"models/tiny.gguf", "weights"},
    {"local/device.json", "this machine"},
};

class MountedVolume : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(volume_.empty())
            << "run through tests/support/services/mounted-volume.sh, which mounts the volume";
        struct statfs described {};
        ASSERT_EQ(::statfs(volume_.c_str(), &described), 0);
        // The volume is really of its kind, not a folder of the disk the build is on.
        const std::string kind = std::getenv("NOLT_TEST_VOLUME_KIND");
        ASSERT_EQ(static_cast<unsigned long>(described.f_type), kind == "ext4" ? EXT4_SUPER_MAGIC : TMPFS_MAGIC)
            << kind;
        ASSERT_NE(fs::status(volume_).type(), fs::file_type::not_found);
        struct stat onVolume {
        }, onDisk{};
        ASSERT_EQ(::stat(volume_.c_str(), &onVolume), 0);
        ASSERT_EQ(::stat(disk_.path().c_str(), &onDisk), 0);
        ASSERT_NE(onVolume.st_dev, onDisk.st_dev) << "the build's temporary folder is on the volume";
    }

    // A backup of `library` at `destination`, with the home Trash on the build's disk.
    LibraryBackup::Result<LibraryBackupManifest> backUp(const fs::path& library, const fs::path& destination) {
        LibraryBackup::CreateRequest request;
        request.libraryRoot = library;
        request.destination = destination;
        request.appVersion = "1.0";
        request.now = Timestamp(794'000'000.5);
        return LibraryBackup::create(files_, trash_, request);
    }

    fs::path volume_ = fromEnvironment("NOLT_TEST_VOLUME");
    fs::path readOnly_ = fromEnvironment("NOLT_TEST_READONLY_VOLUME");
    TemporaryDirectory disk_;
    PosixFileSystem files_;
    FreedesktopTrash trash_{files_, disk_ / "home-trash", ::getuid()};
};

TEST_F(MountedVolume, ALibraryIsBackedUpAndRestoredOnTheVolumeAndAcrossToTheDisk) {
    struct Case {
        const char* name;
        bool libraryOnVolume;
        bool backupOnVolume;
    };
    for (const Case& c : {Case{"both on the volume", true, true}, Case{"backed up onto the volume", false, true},
                          Case{"backed up from the volume to the disk", true, false}}) {
        SCOPED_TRACE(c.name);
        VolumeFolder onVolume(volume_);
        TemporaryDirectory onDisk;
        const fs::path library = (c.libraryOnVolume ? onVolume.path() : onDisk.path()) / "share" / "Nolt";
        const fs::path backup = (c.backupOnVolume ? onVolume.path() : onDisk.path()) / "Nolt Backup 2025-03-05 1407";
        makeTree(library, kContent);
        makeTree(library, kStaying);
        const auto kept = fs::file_time_type(std::chrono::nanoseconds(1'600'000'000'123'456'789));
        fs::last_write_time(library / "meetings" / "A" / "meeting.json", kept);

        auto made = backUp(library, backup);
        ASSERT_TRUE(made) << made.error().description();
        EXPECT_EQ(snapshot(backup / "library"), kContent);
        EXPECT_TRUE(sameTime(fs::last_write_time(backup / "library" / "meetings" / "A" / "meeting.json"), kept));
        EXPECT_EQ(test::namesStartingWith(backup.parent_path(), "."), std::vector<std::string>{});
        auto valid = LibraryBackup::validate(
            files_, backup, [] { return false; }, [](auto&) {});
        ASSERT_TRUE(valid) << valid.error().description();
        EXPECT_EQ(valid->meetingCount, 2);

        // A meeting deleted and the settings changed, then the backup restored.
        fs::remove_all(library / "meetings" / "B");
        test::writeFile(library / "settings.json", R"({"v":2})");
        auto restored = LibraryBackup::restore(files_, restoreRequest(backup, library));
        ASSERT_TRUE(restored) << restored.error().description();
        auto expected = kContent;
        expected.insert(kStaying.begin(), kStaying.end());
        EXPECT_EQ(snapshot(library), expected);
        EXPECT_TRUE(sameTime(fs::last_write_time(library / "meetings" / "A" / "meeting.json"), kept));
        // The previous library stays beside it, on the library's own volume.
        EXPECT_EQ(restored->safetyCopy.parent_path(), library.parent_path());
        EXPECT_EQ(readFile(restored->safetyCopy / "settings.json"), R"({"v":2})");
        EXPECT_FALSE(fs::exists(restored->safetyCopy / "meetings" / "B"));
    }
}

TEST_F(MountedVolume, AnEarlierBackupOnTheVolumeGoesToTheVolumesOwnTrash) {
    VolumeFolder onVolume(volume_);
    const fs::path library = disk_ / "Nolt";
    makeTree(library, kContent);
    const fs::path backup = onVolume / "Nolt Backup";
    ASSERT_TRUE(backUp(library, backup));
    const auto earlier = snapshot(backup);
    test::writeFile(library / "settings.json", R"({"v":2})");

    auto again = backUp(library, backup);
    ASSERT_TRUE(again) << again.error().description();
    EXPECT_EQ(readFile(backup / "library" / "settings.json"), R"({"v":2})");
    // Moved within the volume, not copied to the home Trash on the other disk.
    const fs::path volumeTrash = volume_ / (".Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(snapshot(volumeTrash / "files" / "Nolt Backup"), earlier);
    // Its place recorded relative to the volume's top, as the Trash of a volume records it.
    EXPECT_NE(readFile(volumeTrash / "info" / "Nolt Backup.trashinfo")
                  .find("\nPath=" + onVolume.path().filename().string() + "/Nolt%20Backup\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(disk_ / "home-trash" / "files"));
}

TEST_F(MountedVolume, ABackupOrRestoreTheVolumeCannotHoldIsRefusedBeforeAnythingIsWritten) {
    VolumeFolder onVolume(volume_);
    // Larger than the volume once its 16 MiB to spare are counted: listed, never read.
    const fs::path library = disk_ / "Nolt";
    makeTree(library, kContent);
    fs::resize_file(library / "meetings" / "A" / "audio" / "system-001.m4a", 40'000'000);
    const auto before = snapshot(volume_);

    auto refused = backUp(library, onVolume / "Nolt Backup");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::diskFull);
    EXPECT_GT(refused.error().needed.value_or(0), 40'000'000);
    EXPECT_EQ(snapshot(volume_), before);

    // The same library backed up on the disk does not fit into a library on the volume.
    ASSERT_TRUE(backUp(library, disk_ / "Nolt Backup"));
    const fs::path small = onVolume / "share" / "Nolt";
    makeTree(small, {{"meetings/C/meeting.json", "{}"}});
    const auto smallBefore = snapshot(volume_);
    auto notRestored = LibraryBackup::restore(files_, restoreRequest(disk_ / "Nolt Backup", small));
    ASSERT_FALSE(notRestored);
    EXPECT_EQ(notRestored.error().kind, Kind::diskFull);
    EXPECT_EQ(snapshot(volume_), smallBefore);
}

TEST_F(MountedVolume, AVolumeThatFillsDuringTheCopyEndsAsDiskFullWithNothingLeftBehind) {
    VolumeFolder onVolume(volume_);
    // Thousands of one-byte files list as a few kilobytes but take a block each on the volume:
    // the check before the copy passes and the volume fills while copying.
    const fs::path library = disk_ / "Nolt";
    std::map<std::string, std::string> tiny;
    for (int at = 0; at < 5000; ++at) tiny["meetings/M" + std::to_string(at / 100) + "/n" + std::to_string(at)] = "x";
    makeTree(library, tiny);
    // The space the volume has once what earlier tests removed is really free (ext4 frees it
    // when its journal commits), then all but 16.25 MiB of it taken by one file: 5,000 blocks
    // of 4 KiB do not fit into what is left.
    const int descriptor = ::open((onVolume / "filler").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 0);
    auto available = [&] {
        EXPECT_EQ(::syncfs(descriptor), 0);
        struct statvfs space {};
        EXPECT_EQ(::fstatvfs(descriptor, &space), 0);
        return static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize);
    };
    const std::int64_t filler = available() - (16 << 20) - (256 << 10);
    ASSERT_GT(filler, 0);
    EXPECT_EQ(::posix_fallocate(descriptor, 0, filler), 0);
    const std::int64_t left = available();
    ::close(descriptor);
    ASSERT_GE(left, (16 << 20) + 5000);
    ASSERT_LT(left, 5000 * 4096);
    const auto before = snapshot(onVolume.path());

    auto refused = backUp(library, onVolume / "Nolt Backup");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::diskFull) << refused.error().description();
    // The working folder went again: the volume holds what it held before.
    EXPECT_EQ(snapshot(onVolume.path()), before);
}

TEST_F(MountedVolume, AReadOnlyVolumeRefusesABackupAndARestoreAndKeepsTheLibrary) {
    ASSERT_FALSE(readOnly_.empty());
    VolumeFolder onVolume(volume_);
    const fs::path name = onVolume.path().filename();
    const fs::path library = disk_ / "Nolt";
    makeTree(library, kContent);
    ASSERT_TRUE(backUp(library, disk_ / "Nolt Backup"));
    makeTree(onVolume / "Nolt", {{"meetings/C/meeting.json", "{}"}});
    const auto before = snapshot(volume_);

    auto notMade = backUp(library, readOnly_ / name / "Nolt Backup");
    ASSERT_FALSE(notMade);
    EXPECT_EQ(notMade.error().kind, Kind::permission) << notMade.error().description();

    auto notRestored = LibraryBackup::restore(files_, restoreRequest(disk_ / "Nolt Backup", readOnly_ / name / "Nolt"));
    ASSERT_FALSE(notRestored);
    EXPECT_EQ(notRestored.error().kind, Kind::permission) << notRestored.error().description();
    EXPECT_EQ(snapshot(volume_), before);
}

}  // namespace
}  // namespace nolt
