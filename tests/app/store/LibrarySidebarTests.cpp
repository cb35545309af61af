/*
 * Checks LibrarySidebar against a small library: which meetings a folder choice and a set of tags
 * leave, how they are counted, how tags are merged and ordered, and what becomes of the choice
 * when a folder goes. SetUp rebuilds the library before each test. The expected lists rest on the
 * order, folders and tags given there, so adding a meeting can change several tables at once.
 */
#include <gtest/gtest.h>

#include "app/store/LibrarySidebar.h"
#include "app/store/StoreFixtures.h"

#include <cstdlib>

namespace nolt::test {
namespace {

struct SidebarFixture : ::testing::Test {
    FolderDirectory folders;
    MeetingFolder work = folderNamed("Work");
    MeetingFolder gone = folderNamed("Gone", true);
    MeetingList meetings;

    void SetUp() override {
        folders.folders = {work, gone};
        Meeting filed = meetingTitled("Filed", 1, {"Design", "tag 10"});
        filed.folderID = work.id;
        Meeting inDeleted = meetingTitled("In deleted", 2, {"design", "tag 2"});
        inDeleted.folderID = gone.id;
        Meeting inUnknown = meetingTitled("In unknown", 3, {"tag 10", "tag 2"});
        // An id that belongs to neither folder, so the meeting has to count as unfiled although
        // its folderID is set.
        inUnknown.folderID = UUID::random();
        Meeting fromDevice = meetingTitled("From device", 4, {"Design", "solo"});
        fromDevice.folderID = work.id;
        // It keeps its folder as well, so it has to appear both under "Work" and under the devices
        // choice.
        fromDevice.recorderCapture = RecorderCaptureOrigin{};
        meetings = MeetingList::of({filed, inDeleted, inUnknown, fromDevice, meetingTitled("Loose", 5)});
    }

    std::vector<std::string> titles(const SidebarFolderFilter& filter, const std::set<std::string>& tags = {}) const {
        std::vector<std::string> shown;
        for (const Meeting* meeting : LibrarySidebar(meetings, folders).meetings(filter, tags)) {
            shown.push_back(meeting->title);
        }
        return shown;
    }
};

TEST_F(SidebarFixture, choicesMatchCountAndList) {
    const LibrarySidebar sidebar(meetings, folders);
    const struct {
        const char* name;
        SidebarFolderFilter filter;
        std::set<std::string> tags;
        std::vector<std::string> titles;
    } cases[] = {
        {"all", SidebarFolderFilter::all(), {}, {"Filed", "In deleted", "In unknown", "From device", "Loose"}},
        {"unfiled: deleted, unknown and no folder",
         SidebarFolderFilter::unfiled(),
         {},
         {"In deleted", "In unknown", "Loose"}},
        {"a live folder", SidebarFolderFilter::folder(work.id), {}, {"Filed", "From device"}},
        {"a deleted folder", SidebarFolderFilter::folder(gone.id), {}, {}},
        {"from devices, filed or not", SidebarFolderFilter::fromDevices(), {}, {"From device"}},
        {"every chosen tag is needed", SidebarFolderFilter::all(), {"DESIGN", "tag 2"}, {"In deleted"}},
        {"a tag that normalises to nothing", SidebarFolderFilter::all(), {"  ##  "}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(c.filter, c.tags), c.titles);
        // count takes no tags, so it can only agree with the list when the case chooses none.
        if (c.tags.empty()) {
            EXPECT_EQ(sidebar.count(c.filter), static_cast<std::int64_t>(c.titles.size()));
        }
    }
}

// "Design" reaches 3 from two meetings spelled that way and one spelled "design"; among the
// unfiled only the lower-case one is left, and its spelling is shown. At equal counts "tag 2"
// comes before "tag 10", which plain character order would reverse.
TEST_F(SidebarFixture, tagCountsMergeSpellingsAndSortByCountThenByName) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    const LibrarySidebar sidebar(meetings, folders);
    using TagCount = LibrarySidebar::TagCount;
    EXPECT_EQ(sidebar.tagCounts(SidebarFolderFilter::all()),
              (std::vector<TagCount>{{"Design", 3}, {"tag 2", 2}, {"tag 10", 2}, {"solo", 1}}));
    // A tag used only outside the choice is not listed.
    EXPECT_EQ(sidebar.tagCounts(SidebarFolderFilter::unfiled()),
              (std::vector<TagCount>{{"tag 2", 2}, {"design", 1}, {"tag 10", 1}}));
}

TEST_F(SidebarFixture, removingTheChosenFolderFallsBackToAll) {
    const UUID other = UUID::random();
    // The second argument is the removed folder: only a choice of that same folder is reset.
    EXPECT_EQ(LibrarySidebar::filter(SidebarFolderFilter::folder(work.id), work.id), SidebarFolderFilter::all());
    EXPECT_EQ(LibrarySidebar::filter(SidebarFolderFilter::folder(other), work.id), SidebarFolderFilter::folder(other));
    EXPECT_EQ(LibrarySidebar::filter(SidebarFolderFilter::unfiled(), work.id), SidebarFolderFilter::unfiled());
}

}  // namespace
}  // namespace nolt::test
