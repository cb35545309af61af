/*
 * Checks how a library is listed and read from plain files: which folders count as meetings, when
 * a backup replaces a damaged file, and how the folder list is filtered and sorted. Each test
 * writes valid and broken files into a temporary library and then asks one scan object, which
 * holds no result from before the files changed.
 */
#include "core/index/LibraryScan.h"

#include "IndexTestLibrary.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace nolt {
namespace {

// The members depend on each other in this order: folder, library inside it, scan of the library's
// root.
class LibraryScanTest : public ::testing::Test {
protected:
    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    LibraryScan scan_{library_.root(), 2, 0};
};

TEST_F(LibraryScanTest, ListsOnlyFoldersNamedByAnIdThatHoldAMeetingFile) {
    test::TestMeeting meeting;
    library_.write(meeting);
    const std::filesystem::path meetings = library_.root() / "meetings";
    // Four decoys follow, each failing one condition: no meeting file, a name that is no id, a
    // leading dot, and a meeting file that is itself a folder.
    std::filesystem::create_directories(meetings / UUID::random().text());  // no meeting file
    std::filesystem::create_directories(meetings / "not-an-id");
    test::writeFile(meetings / "not-an-id" / "meeting.json", meeting.json());
    std::filesystem::create_directories(meetings / fmt::format(".{}", UUID::random().text()));
    std::filesystem::create_directories(meetings / UUID::random().text() / "meeting.json");  // a folder
    const std::vector<LibraryScan::Entry> entries = scan_.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, meeting.id);
    EXPECT_EQ(entries[0].url, library_.meetingFile(meeting.id));
    EXPECT_EQ(entries[0].fingerprint.size, meeting.json().size());
    // A root that does not exist gives an empty list.
    EXPECT_TRUE(LibraryScan(folder_ / "nowhere").entries().empty());
}

TEST_F(LibraryScanTest, AMeetingIsReadFromItsBackupWhenTheFileCannotBeRead) {
    test::TestMeeting meeting;
    meeting.title = "From the backup";
    library_.writeRaw(meeting.id, "{ damaged");
    // Checked before the backup exists, so the success below can only come from the backup.
    EXPECT_FALSE(scan_.meeting(library_.meetingFile(meeting.id)));
    test::writeFile(library_.meetingFile(meeting.id).parent_path() / "meeting.backup.json", meeting.json());
    const auto read = scan_.meeting(library_.meetingFile(meeting.id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "From the backup");
    // No file at all: nothing, even with a backup beside it.
    std::filesystem::remove(library_.meetingFile(meeting.id));
    EXPECT_FALSE(scan_.meeting(library_.meetingFile(meeting.id)));
}

TEST_F(LibraryScanTest, FoldersAreTheLiveOnesInFileBrowserOrder) {
    const UUID a = UUID::random(), b = UUID::random(), c = UUID::random(), d = UUID::random();
    // Case is ignored and digits compare as numbers: alpha, Folder 9, folder 10. Comparing bytes
    // would put Folder 9 first. The fourth folder is in the second list and must not appear.
    library_.writeFolders({{a, "folder 10"}, {b, "Folder 9"}, {c, "alpha"}}, {{d, "beta"}});
    const std::vector<LibraryScan::Folder> folders = scan_.folders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].id, c);
    EXPECT_EQ(folders[1].id, b);
    EXPECT_EQ(folders[2].id, a);

    test::writeFile(library_.root() / "folders.json", "[");
    test::writeFile(library_.root() / "folders.backup.json", "{\"folders\":[{\"id\":\"" + a.text() +
                                                                 "\",\"name\":\"saved\"},{\"name\":\"no id\"},7]}");
    // The damaged list is replaced by its backup, where the record without an id and the bare
    // number are skipped without losing the good one.
    EXPECT_EQ(scan_.folders(), (std::vector<LibraryScan::Folder>{{a, "saved", std::nullopt}}));
}

}  // namespace
}  // namespace nolt
