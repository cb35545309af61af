// The watched folder: which files and folders the listing sees on a real disk (card folders,
// depth, bundles, Zoom folders, links), which entries are candidates, when a file being
// written counts as settled, and the tracks of one take handed over together.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "app/audioimport/FileSystemFolderListing.h"
#include "app/audioimport/WatchedFolderScan.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// The two predicates that both the scan and the listing are given. The Zoom pattern is one fixed
// date prefix, so a test folder must begin with exactly that text to count.
WatchedFolderRules rules() {
    return {.isZoomFolder = [](std::string_view name) { return name.starts_with("2024-01-02 10.00.00 "); },
            .isImportable =
                [](const fs::path& file) {
                    const std::string extension = file.extension().string();
                    // The comparison is case-sensitive and .noltcapture is absent, so a capture
                    // file that the scan reports is accepted by the scan itself, not by this rule.
                    return extension == ".wav" || extension == ".m4a" || extension == ".mp4" || extension == ".WAV";
                }};
}

// Builds an entry without an added time, so a baseline has only the modification time to go by;
// the directory and converting flags are both off.
WatchedFileEntry file(const std::string& path, std::int64_t size, double modified = 0) {
    return {fs::path(path), size, Timestamp(modified), std::nullopt, false, false};
}

Timestamp at(double seconds) { return Timestamp(seconds); }

class WatchedFolderScanTest : public ::testing::Test {
protected:
    // Five quiet seconds and no baseline, so files present at the first poll are candidates too.
    WatchedFolderScan scan{FolderStabilityTracker(5), std::nullopt, rules()};
};

TEST_F(WatchedFolderScanTest, ReportsAFileAQuietPeriodAfterThePollThatFirstSawItAndOnce) {
    const std::vector<WatchedFileEntry> listing = {file("/w/talk.wav", 100)};
    EXPECT_TRUE(scan.poll(listing, at(0)).empty());
    EXPECT_TRUE(scan.poll(listing, at(3)).empty());
    // Six seconds after the first sighting at 0; the poll at 3 was short of five. The poll at 9
    // gives nothing because this unchanged file was already reported.
    EXPECT_EQ(scan.poll(listing, at(6)), std::vector<fs::path>{"/w/talk.wav"});
    EXPECT_TRUE(scan.poll(listing, at(9)).empty());
    // Changed later: reported again once it settles again.
    EXPECT_TRUE(scan.poll({file("/w/talk.wav", 200, 8)}, at(12)).empty());
    EXPECT_EQ(scan.poll({file("/w/talk.wav", 200, 8)}, at(18)), std::vector<fs::path>{"/w/talk.wav"});
}

TEST_F(WatchedFolderScanTest, NeverReportsAGrowingOrEmptyFile) {
    for (int poll = 0; poll < 10; ++poll) {
        EXPECT_TRUE(scan.poll({file("/w/growing.wav", 100 + poll), file("/w/empty.wav", 0)}, at(poll * 3.0)).empty());
    }
    // The last growth was seen at 27, with size 109, so 30 is three seconds on and 33 is six. The
    // empty file has not changed since 0 and is still left out: size zero bars it however long it
    // rests.
    EXPECT_TRUE(scan.poll({file("/w/growing.wav", 109), file("/w/empty.wav", 0)}, at(30)).empty());
    EXPECT_EQ(scan.poll({file("/w/growing.wav", 109), file("/w/empty.wav", 0)}, at(33)),
              std::vector<fs::path>{"/w/growing.wav"});
}

TEST_F(WatchedFolderScanTest, PassesOverHiddenTemporaryConvertingAndOtherFiles) {
    std::vector<WatchedFileEntry> listing = {file("/w/.talk.wav", 10), file("/w/talk.wav.crdownload", 10),
                                             file("/w/notes.srt", 10), file("/w/Projects", 10),
                                             file("/w/capture.noltcapture", 10)};
    listing[3].isDirectory = true;
    WatchedFileEntry converting{"/w/2024-01-02 10.00.00 Standup 123456789", 10, Timestamp(0), {}, true, true};
    listing.push_back(converting);
    scan.poll(listing, at(0));
    EXPECT_EQ(scan.poll(listing, at(6)), std::vector<fs::path>{"/w/capture.noltcapture"});
    // The download ends under its final name: a quiet period of its own from then on.
    listing[1].url = "/w/talk.wav";
    listing[5].isConverting = false;
    EXPECT_TRUE(scan.poll(listing, at(9)).empty());
    // Exactly five seconds after 9, so the bound is inclusive. The Zoom folder had kept its size
    // since 0, yet the time spent converting did not count. The paths come out sorted, not in
    // listing order.
    EXPECT_EQ(scan.poll(listing, at(14)),
              (std::vector<fs::path>{"/w/2024-01-02 10.00.00 Standup 123456789", "/w/talk.wav"}));
}

TEST(WatchedFolderScanBaselineTest, IgnoresWhatWasThereBeforeWatchingBegan) {
    WatchedFolderScan scan(FolderStabilityTracker(5), at(100), rules());
    // Added at 50 but modified at 200: the added time decides where there is one, so a later edit
    // does not make an old file new.
    WatchedFileEntry old = file("/w/old.wav", 10, 200);
    old.addedAt = at(50);
    const std::vector<WatchedFileEntry> listing = {old, file("/w/undated-old.wav", 10, 99),
                                                   file("/w/new.wav", 10, 100)};
    scan.poll(listing, at(200));
    // Without an added time the modification time is held against the baseline of 100: 99 is old,
    // and 100 itself already counts as new.
    EXPECT_EQ(scan.poll(listing, at(205)), std::vector<fs::path>{"/w/new.wav"});
}

TEST_F(WatchedFolderScanTest, HandsOverTheTracksOfOneTakeTogether) {
    std::vector<WatchedFileEntry> listing = {file("/w/Talk_TX1.wav", 100), file("/w/Talk_TX2.wav", 50)};
    scan.poll(listing, at(0));
    // TX1 has been quiet for six seconds by the next poll, but its mate has just changed size, so
    // both wait until TX2 has settled too, at 12.
    listing[1].size = 80;
    EXPECT_TRUE(scan.poll(listing, at(6)).empty());
    EXPECT_TRUE(scan.poll(listing, at(9)).empty());
    EXPECT_EQ(scan.poll(listing, at(12)), (std::vector<fs::path>{"/w/Talk_TX1.wav", "/w/Talk_TX2.wav"}));
    // A new track of a take already handed over is not held back by its reported mates.
    listing.push_back(file("/w/Talk_TX3.wav", 30));
    scan.poll(listing, at(15));
    EXPECT_EQ(scan.poll(listing, at(21)), std::vector<fs::path>{"/w/Talk_TX3.wav"});
}

class FolderListingTest : public ::testing::Test {
protected:
    void put(const std::string& relative, std::string_view bytes = "audio") {
        fs::create_directories((folder / relative).parent_path());
        test::writeFile(folder / relative, bytes);
    }
    // Gives paths relative to the watched folder, with a slash after directories, sorted because a
    // directory yields its entries in no fixed order.
    std::vector<std::string> listed() {
        std::expected<std::vector<WatchedFileEntry>, FileError> entries = listing.entries(folder.path());
        EXPECT_TRUE(entries.has_value());
        std::vector<std::string> names;
        for (const WatchedFileEntry& entry : *entries) {
            names.push_back(fs::relative(entry.url, folder.path()).string() + (entry.isDirectory ? "/" : ""));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    // Built from disk, which must stay declared above it: members are initialised in declaration
    // order.
    FileSystemFolderListing listing{disk, rules()};
};

TEST_F(FolderListingTest, OpensCardFoldersDownToThreeLevelsAndNothingElse) {
    for (const char* card : {"FOLDER01", "folder01x", "DSS_FLDA", "Recordings", "TASCAM_DR", "Projects"}) {
        put(std::string(card) + "/a.wav");
    }
    // FOLDER02, one and two are the three levels opened, so b.wav is listed itself, while the
    // folder three lies one level too deep and appears as a single entry.
    put("FOLDER02/one/two/b.wav");
    put("FOLDER02/one/two/three/c.wav", "12345");
    put("FOLDER02/one/two/three/d.wav", "12");
    put("FOLDER02/Meeting.nolt/meeting.json");
    put("top.m4a");
    put(".hidden.wav");
    EXPECT_EQ(listed(), (std::vector<std::string>{"DSS_FLDA/a.wav", "FOLDER01/a.wav", "FOLDER02/Meeting.nolt/",
                                                  "FOLDER02/one/two/b.wav", "FOLDER02/one/two/three/", "Projects/",
                                                  "Recordings/a.wav", "TASCAM_DR/a.wav", "folder01x/", "top.m4a"}));
    std::expected<std::vector<WatchedFileEntry>, FileError> entries = listing.entries(folder.path());
    const auto three = std::find_if(entries->begin(), entries->end(),
                                    [](const WatchedFileEntry& entry) { return entry.url.filename() == "three"; });
    ASSERT_NE(three, entries->end());
    // The size of an unopened folder is the sum of its files, here 5 + 2 bytes, so a file still
    // growing inside it changes the entry.
    EXPECT_EQ(three->size, 7);
    EXPECT_TRUE(three->addedAt.has_value());
}

TEST_F(FolderListingTest, NeverFollowsSymbolicLinksAndMarksZoomFoldersStillConverting) {
    put("outside/secret.wav");
    put("RECORDER/in.wav");
    // The links cover a folder inside an opened card folder, a card folder at the top and a single
    // file; none of them may appear in the list, not even as an entry of its own.
    ASSERT_EQ(::symlink((folder / "outside").c_str(), (folder / "RECORDER" / "loop").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "RECORDER").c_str(), (folder / "ZOOM_LINK").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "outside" / "secret.wav").c_str(), (folder / "linked.wav").c_str()), 0);
    put("2024-01-02 10.00.00 Standup 123456789/.double_click_to_convert_01.ZOOM");
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"2024-01-02 10.00.00 Standup 123456789/", "RECORDER/in.wav", "outside/"}));
    std::expected<std::vector<WatchedFileEntry>, FileError> entries = listing.entries(folder.path());
    for (const WatchedFileEntry& entry : *entries) {
        EXPECT_EQ(entry.isConverting, entry.url.filename().string().starts_with("2024")) << entry.url;
    }
    // A missing folder is an error and not an empty listing, so a caller can tell the two apart.
    EXPECT_FALSE(listing.entries(folder / "missing").has_value());
}

TEST_F(FolderListingTest, AFileStillBeingWrittenOnDiskIsHandedOverOnlyOnceItSettles) {
    WatchedFolderScan scan(FolderStabilityTracker(5), std::nullopt, rules());
    put("RECORDER/talk.wav", "RIFF");
    std::vector<std::vector<fs::path>> polls;
    for (int poll = 0; poll < 4; ++poll) {
        // The polls at 0, 3, 6 and 9 see 4, 1004, 2004 and 3004 bytes, because the file grows
        // after each. The final 4004 bytes are first seen at 12, so the quiet period ends at 17.
        polls.push_back(scan.poll(*listing.entries(folder.path()), at(poll * 3.0)));
        std::string more(1000, 'x');
        test::writeFile(folder / "RECORDER" / "talk.wav", test::readFile(folder / "RECORDER" / "talk.wav") + more);
    }
    for (const std::vector<fs::path>& handed : polls) EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(scan.poll(*listing.entries(folder.path()), at(12)).empty());
    EXPECT_EQ(scan.poll(*listing.entries(folder.path()), at(17)),
              std::vector<fs::path>{folder / "RECORDER" / "talk.wav"});
}

}  // namespace
}  // namespace nolt
