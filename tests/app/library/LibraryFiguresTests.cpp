// The figures the window shows about the whole library, made once per change: the folder rows'
// counts and the home screen's lists, followed through adds, edits, moves and deletes.
#include "app/library/LibraryFixture.h"

#include "app/library/FoldersSection.h"
#include "app/library/HomeScreen.h"
#include "core/text/TimeZone.h"

#include <map>

namespace nolt::test {
namespace {

class LibraryFiguresTest : public LibraryFixture {
public:
    HomeScreen home{"en_US", TimeZone::utc()};
    // Keyed by the title given at creation, so "C" still finds its meeting after the rename to
    // "C2".
    std::map<std::string, UUID> ids;
    // Filled by the first step; later steps move meetings into this folder and finally delete it.
    std::optional<UUID> work;

    void addMeeting(const std::string& title, double created, bool unfinished = false, bool fromDevice = false) {
        ids[title] = add(title, created, [&](Meeting& m) {
            if (unfinished) m.state = Meeting::State::failed;
            if (fromDevice) {
                m.recorderCapture =
                    RecorderCaptureOrigin{UUID::random(), "ab", "watch", "Watch", std::nullopt, std::nullopt};
            }
        });
    }

    // Collects the counts by row title. A missing row is a missing key, which differs from a count
    // of zero, but the order of the rows is lost and so not checked.
    std::map<std::string, std::int64_t> folderCounts() {
        std::map<std::string, std::int64_t> counts;
        for (const FolderRowItem& row : FoldersSection::rows(*store, state)) counts[row.title] = row.count;
        return counts;
    }

    // Keeps the order, so the comparisons also check that the newest comes first.
    static std::vector<std::string> titles(const std::vector<HomeRow>& rows) {
        std::vector<std::string> titles;
        for (const HomeRow& row : rows) titles.push_back(row.title);
        return titles;
    }
};

TEST_F(LibraryFiguresTest, CountsAndHomeListsStayRightThroughEveryKindOfChange) {
    using Counts = std::map<std::string, std::int64_t>;
    using Titles = std::vector<std::string>;
    // The steps share one library and build on each other. Each expectation describes the result
    // of all steps so far, so a step cannot be moved or removed alone.
    const struct {
        const char* step;
        std::function<void(LibraryFiguresTest&)> change;
        Counts counts;
        Titles attention;
        bool showsAll;
        Titles recent;
    } steps[] = {
        {"three meetings and a folder",
         [](LibraryFiguresTest& t) {
             t.work = t.store->createFolder("Work")->id;
             t.addMeeting("A", 1);
             t.addMeeting("B", 2);
             // C is counted under all meetings, devices and unfiled at once, so the counts are not
             // meant to add up.
             t.addMeeting("C", 3, false, true);
         },
         {{"All meetings", 3}, {"From devices", 1}, {"Work", 0}, {"Unfiled", 3}},
         {},
         false,
         {"C", "B", "A"}},
        {"an edit leaves B unfinished",
         [](LibraryFiguresTest& t) { t.change(t.ids["B"], [](Meeting& m) { m.state = Meeting::State::failed; }); },
         {{"All meetings", 3}, {"From devices", 1}, {"Work", 0}, {"Unfiled", 3}},
         {"B"},
         false,
         {"C", "B", "A"}},
        {"A and C move into Work",
         [](LibraryFiguresTest& t) {
             t.store->moveMeeting(t.ids["A"], t.work);
             t.store->moveMeeting(t.ids["C"], t.work);
         },
         {{"All meetings", 3}, {"From devices", 1}, {"Work", 2}, {"Unfiled", 1}},
         {"B"},
         false,
         {"C", "B", "A"}},
        {"six more unfinished meetings",
         [](LibraryFiguresTest& t) {
             // Makes D to I, created at 4 to 9. With B that is seven unfinished meetings, so D and
             // B drop off the five rows.
             for (int i = 0; i < 6; ++i) t.addMeeting(std::string(1, static_cast<char>('D' + i)), 4 + i, true);
         },
         {{"All meetings", 9}, {"From devices", 1}, {"Work", 2}, {"Unfiled", 7}},
         {"I", "H", "G", "F", "E"},
         true,
         {"I", "H", "G", "F", "E", "D"}},
        {"two of them deleted, and C edited",
         [](LibraryFiguresTest& t) {
             // Five unfinished meetings remain, which fit exactly: B returns to the list and the
             // flag goes off.
             EXPECT_TRUE(t.store->remove(t.ids["I"]));
             EXPECT_TRUE(t.store->remove(t.ids["H"]));
             t.change(t.ids["C"], [](Meeting& m) { m.title = "C2"; });
         },
         {{"All meetings", 7}, {"From devices", 1}, {"Work", 2}, {"Unfiled", 5}},
         {"G", "F", "E", "D", "B"},
         false,
         {"G", "F", "E", "D", "C2", "B"}},
        {"B finished, one moved out of Work, and Work deleted",
         [](LibraryFiguresTest& t) {
             t.change(t.ids["B"], [](Meeting& m) { m.state = Meeting::State::ready; });
             t.store->moveMeeting(t.ids["A"], std::nullopt);
             // C2 is still in Work at this point. The total stays at seven, so deleting a folder
             // keeps its meetings, and with no folders left the unfiled row goes too.
             t.store->deleteFolder(*t.work);
         },
         {{"All meetings", 7}, {"From devices", 1}},
         {"G", "F", "E", "D"},
         false,
         {"G", "F", "E", "D", "C2", "B"}},
    };
    // Figures are read after every step from the same store and home screen, so a value kept from
    // an earlier step would show up as a mismatch.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.change(*this);
        EXPECT_EQ(folderCounts(), step.counts);
        const HomeScreen::Lists lists = home.lists(*store, {}, std::nullopt);
        EXPECT_EQ(titles(lists.attention), step.attention);
        EXPECT_EQ(lists.showsAllUnfinished, step.showsAll);
        EXPECT_EQ(titles(lists.recent), step.recent);
    }
}

}  // namespace
}  // namespace nolt::test
