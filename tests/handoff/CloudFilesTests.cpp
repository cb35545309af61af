/*
 * Exercises the synced inbox folder and the flushing of imported files against real files, with a
 * wrapper that injects errors or counts calls at chosen operations. The inbox tests cover which
 * names are listed, what a missing file means, and how publishing behaves when another program
 * writes to the same folder. The durability tests count file and folder flushes, and check that a
 * path outside the library stops the work before the first one. Nearly every case ends by looking
 * at the disk or at the call counts, not only at the returned result.
 */
#include "handoff/CloudHandoff.h"
#include "handoff/CloudHandoffFiles.h"

#include "HandoffFixtures.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace nolt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kX = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
constexpr const char* kY = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";

class CloudInbox : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    // Only the path is set here. Tests that need the folder create it themselves, since one of
    // them depends on it being absent.
    fs::path inbox = root / "Sync" / "Documents" / "Inbox";
    // Built from files and inbox, so it has to be declared after both.
    CloudHandoffFiles cloud{files, inbox};
};

// What Syncthing, rclone, Dropbox and Nextcloud leave in a synced folder while they bring a
// file in, and the copies they make when two devices changed one file.
TEST_F(CloudInbox, OnlyStrictCaptureNamesAreListedNeverASyncToolsTemporaryOrConflictFile) {
    fs::create_directories(inbox);
    const std::string x = kX;
    // Foreign with respect to the noltenc extension. The last entry is a proper capture name with
    // another extension, which the listing for ack below must find as its only result.
    const std::vector<std::string> foreign = {
        ".syncthing." + x + ".noltenc.tmp",                    // Syncthing, while receiving
        "~syncthing~" + x + ".noltenc.tmp",                    // Syncthing, Windows form
        x + ".sync-conflict-20260305-140405-ABCDEF7.noltenc",  // Syncthing conflict
        x + ".noltenc.sync-conflict-20260305-140405-ABCDEF7",
        x + ".noltenc.3b4c2f1a.partial",  // rclone, while copying
        x + ".noltenc.partial",
        x + " (conflicted copy 2026-03-05).noltenc",  // Dropbox conflict
        x + " (Léa's conflicted copy 2026-03-05).noltenc",
        ".dropbox.cache",
        x + " (conflicted copy 2026-03-05 140405).noltenc",  // Nextcloud conflict
        "." + x + ".noltenc.~1a2b3c4d",                      // Nextcloud, while downloading
        x + ".noltenc.part",
        x + ".noltenc~",
        "{" + x + "}.noltenc",
        x.substr(1) + ".noltenc",
        x + ".NOLTENC",
        x + ".ack",
    };
    for (const std::string& name : foreign) test::writeFile(inbox / name, "x");
    test::writeFile(inbox / (std::string(kY) + ".noltenc"), "y");
    std::string lower = x;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    // Differs from the .NOLTENC entry above only in case, so the temporary folder must be on a
    // case-sensitive file system for both to exist.
    test::writeFile(inbox / (lower + ".noltenc"), "x");
    // The result is sorted by name: the one starting with 3 comes before the one starting with 7,
    // although it was written last.
    EXPECT_EQ(cloud.list("noltenc").value(),
              (std::vector<fs::path>{inbox / (lower + ".noltenc"), inbox / (std::string(kY) + ".noltenc")}))
        << "an upper-case capture is listed under its own name, a lower-case one too";
    EXPECT_EQ(cloud.list("ack").value(), std::vector<fs::path>{inbox / (x + ".ack")});
    // Checks the name rule directly as well, so a listing that was short for some other reason
    // cannot hide a name that is wrongly accepted.
    for (const std::string& name : foreign) EXPECT_FALSE(CloudHandoffFiles::captureOf(name, "noltenc")) << name;
}

TEST_F(CloudInbox, AMissingInboxListsNothingAndMakesNothing) {
    // A folder that is not there yet gives an empty list, not an error, and merely looking must
    // not create it or its parent.
    EXPECT_EQ(cloud.list("noltenc").value(), std::vector<fs::path>{});
    EXPECT_FALSE(fs::exists(inbox));
    EXPECT_FALSE(fs::exists(inbox.parent_path()));
}

TEST_F(CloudInbox, AFileNotHereYetOrTakenAwayMeanWaitingForTheSync) {
    fs::create_directories(inbox);
    const fs::path file = inbox / (std::string(kX) + ".ack");
    // A missing file is reported as still downloading, because the sync tool may yet bring it.
    EXPECT_EQ(cloud.read(file, 100).error(), HandoffError(CloudHandoffError::downloading));
    test::writeFile(file, "receipt");
    EXPECT_EQ(cloud.read(file, 100).value(), "receipt");
    // Gone between the look and the read: the sync tool moved it away.
    FaultInjectingFileSystem vanishing(files);
    // The file does exist, but its operations now fail with ENOENT, as they would if it went away
    // in the middle of a read. The answer must be the same as for a file that never came.
    vanishing.failOn(file, ENOENT);
    CloudHandoffFiles racing(vanishing, inbox);
    EXPECT_EQ(racing.read(file, 100).error(), HandoffError(CloudHandoffError::downloading));
    // The content has 7 bytes, so a limit of 3 makes the read fail instead of returning a
    // shortened text.
    EXPECT_FALSE(cloud.read(file, 3));
}

TEST_F(CloudInbox, PublishingIsIdempotentAndNeverReplacesOtherContent) {
    fs::create_directories(inbox);
    const fs::path file = inbox / (std::string(kX) + ".noltenc");
    FaultInjectingFileSystem counted(files);
    CloudHandoffFiles counting(counted, inbox);
    ASSERT_TRUE(counting.publish("sealed", file));
    // Noted after the first publish, so the comparison below shows that repeating it with the same
    // bytes moves no new file into place.
    const int renames = counted.calls(FileOperation::rename);
    ASSERT_TRUE(counting.publish("sealed", file));
    EXPECT_EQ(counted.calls(FileOperation::rename), renames);
    EXPECT_EQ(cloud.publish("other", file).error(), HandoffError(CloudHandoffError::conflict));
    EXPECT_EQ(test::readFile(file), "sealed");
    // The temporary file used for writing must be gone too, after the refused publish as well as
    // the good one.
    EXPECT_EQ(test::namesIn(inbox), std::vector<std::string>{std::string(kX) + ".noltenc"});

    ASSERT_TRUE(cloud.remove(file));
    EXPECT_FALSE(fs::exists(file));
    // Removing a file that is already gone succeeds, so a removal can be repeated.
    EXPECT_TRUE(cloud.remove(file));
}

TEST_F(CloudInbox, AFileThatArrivesAfterTheLookIsNeverReplacedWhereverTheRenameCannotRefuse) {
    fs::create_directories(inbox);
    const fs::path file = inbox / (std::string(kX) + ".noltenc");
    const std::vector<std::string> onlyTheFile = {std::string(kX) + ".noltenc"};
    // 0: the file system renames without replacing; EINVAL, ENOSYS: it cannot, and a link is made.
    for (int renameRefusal : {0, EINVAL, ENOSYS}) {
        // Every way of refusing runs with both contents. Against the file already there, other
        // bytes must end in a conflict, while equal bytes count as published.
        for (const char* publishing : {"sealed", "arrived"}) {
            test::writeFile(file, "arrived");
            FaultInjectingFileSystem racing(files);
            // The look finds nothing: the sync tool brings the file in just after it.
            racing.failNth(FileOperation::status, 1, ENOENT);
            // Set on the first rename only. Publishing then has to put the file in place by a
            // link, which fails when the name is taken, just as a rename without replacing does.
            if (renameRefusal != 0) racing.failNth(FileOperation::rename, 1, renameRefusal);
            auto published = CloudHandoffFiles(racing, inbox).publish(publishing, file);
            if (std::string_view(publishing) == "arrived") {
                EXPECT_TRUE(published) << renameRefusal;
            } else {
                ASSERT_FALSE(published) << renameRefusal;
                EXPECT_EQ(published.error(), HandoffError(CloudHandoffError::conflict)) << renameRefusal;
            }
            // The content that arrived first must survive in all six combinations, with no
            // temporary file next to it.
            EXPECT_EQ(test::readFile(file), "arrived") << renameRefusal << " " << publishing;
            EXPECT_EQ(test::namesIn(inbox), onlyTheFile) << renameRefusal << " " << publishing;
        }
        ASSERT_TRUE(cloud.remove(file));
        // The same refusals with the name free: the link must also work as the normal way to
        // publish, not just as a way to detect a conflict.
        FaultInjectingFileSystem linking(files);
        if (renameRefusal != 0) linking.failNth(FileOperation::rename, 1, renameRefusal);
        ASSERT_TRUE(CloudHandoffFiles(linking, inbox).publish("sealed", file)) << renameRefusal;
        EXPECT_EQ(test::readFile(file), "sealed") << renameRefusal;
        EXPECT_EQ(test::namesIn(inbox), onlyTheFile) << renameRefusal;
        ASSERT_TRUE(cloud.remove(file));
    }
}

TEST(CloudImportDurability, FlushesFilesItMayOnlyReadThenEachFolderOnce) {
    test::TemporaryDirectory home;
    const fs::path library = home / "Library";
    const fs::path meeting = library / "meetings" / "M1";
    fs::create_directories(meeting / "audio");
    test::writeFile(meeting / "meeting.json", "{}");
    test::writeFile(meeting / "audio" / "recorder-0001.m4a", "audio");
    ::chmod((meeting / "audio" / "recorder-0001.m4a").c_str(), 0444);
    // This process may open nothing for writing (as root ignores the mode above, every open is
    // refused): flushing must not need to.
    FaultInjectingFileSystem readOnly(test::diskFiles());
    // Fails from the first open onwards, so the result does not depend on the file mode or on the
    // user running the test.
    readOnly.failFrom(FileOperation::open, 1, EACCES);
    // The extra dots name the same folders in another spelling. Without bringing the paths to one
    // form, M1 or the library could be flushed twice and the count of 5 below would not hold.
    ASSERT_TRUE(CloudHandoff::makeImportDurable(
        readOnly, {meeting / "audio" / "recorder-0001.m4a", meeting / "./meeting.json"}, library / "."));
    // Two files, then "audio", "M1", "meetings", the library and its parent, each once.
    EXPECT_EQ(readOnly.calls(FileOperation::sync), 2);
    EXPECT_EQ(readOnly.calls(FileOperation::syncFolder), 5);
}

TEST(CloudImportDurability, AFileOutsideTheLibraryIsRefusedBeforeAnythingIsFlushed) {
    test::TemporaryDirectory home;
    const fs::path library = home / "Library";
    fs::create_directories(library / "m");
    fs::create_directories(home / "Library2");
    test::writeFile(library / "m" / "meeting.json", "{}");
    test::writeFile(home / "Library2" / "meeting.json", "{}");
    // Three ways to be outside: a sibling whose name merely begins with the library's, a path that
    // starts in the library but leaves it through "..", and a file elsewhere that does not exist.
    // Comparing the paths as plain text would accept the first two.
    for (const fs::path& outside :
         {home / "Library2" / "meeting.json", library / ".." / "Library2" / "meeting.json", home / "elsewhere.json"}) {
        SCOPED_TRACE(outside.string());
        FaultInjectingFileSystem counted(test::diskFiles());
        // The good file stands first in the list, so flushing while checking would already have
        // touched it. A count of 0 shows that the whole list is checked beforehand.
        EXPECT_EQ(CloudHandoff::makeImportDurable(counted, {library / "m" / "meeting.json", outside}, library).error(),
                  HandoffError(CloudHandoffError::conflict));
        EXPECT_EQ(counted.calls(FileOperation::sync) + counted.calls(FileOperation::syncFolder), 0);
    }
}

}  // namespace
}  // namespace nolt
