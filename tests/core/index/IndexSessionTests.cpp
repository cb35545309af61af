/*
 * Checks how the session file beside the index decides whether an opening looks for damage, and
 * what happens to a damaged index either way. A session marks the file "in use" while it is open,
 * and the last one to close writes "clean" if the check was done. After an unclean end the damage
 * is met at opening; after a clean end it stays hidden until a query reads the bad page. The tests
 * damage a real index on disk and open it with and without repair.
 */
#include "core/index/IndexSession.h"
#include "core/index/LibraryIndex.h"

#include "IndexTestLibrary.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace nolt {
namespace {

using test::queryRows;

class IndexSessionTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return library_.root() / "local" / "index.sqlite"; }
    std::filesystem::path mark() const { return file().string() + "-session"; }

    LibraryIndex::Result<std::unique_ptr<LibraryIndex>> open(bool autoRepair) {
        return LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, autoRepair);
    }

    // An index of one meeting, closed cleanly, with the first page of the meetings table
    // overwritten: a fault the quick check finds and a read of that table meets.
    void writeDamagedIndex() {
        test::TestMeeting meeting;
        meeting.title = "Budget review";
        library_.write(meeting);
        {
            // The inner scope closes the index before its bytes are changed, which also leaves the
            // session file "clean".
            auto index = open(true);
            ASSERT_TRUE(index && (*index)->sync());
        }
        const auto root = queryRows(file(), "SELECT rootpage FROM sqlite_schema WHERE name = 'meetings'");
        const auto pageSize = queryRows(file(), "PRAGMA page_size");
        ASSERT_EQ(root.size(), 1u);
        // Pages in a leftover write-ahead log would be read in place of those in the database
        // file, and could hide the damage.
        ASSERT_FALSE(std::filesystem::exists(file().string() + "-wal"));
        std::fstream bytes(file(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page 3 with a page size of 4096 starts at byte 8192. The
        // noise lands on the page's header.
        bytes.seekp((std::stoll(root[0][0]) - 1) * std::stoll(pageSize[0][0]));
        const std::string noise(64, '\x7f');
        bytes.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }

    // Declared before library_, whose path is built from it.
    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
};

TEST_F(IndexSessionTest, OnlyTheFirstSessionAfterAnUncleanEndChecks) {
    // No index is opened in this test, so nothing else makes the folder that the session file goes
    // into.
    std::filesystem::create_directories(file().parent_path());
    struct Case {
        std::optional<std::string> leftBehind;  // none: no session file yet
        bool checks;
    };
    // Only the exact text "clean" spares the check; a missing, empty or unknown mark counts as an
    // unclean end.
    for (const Case& testCase :
         std::vector<Case>{{std::nullopt, true}, {"in use", true}, {"", true}, {"garbage", true}, {"clean", false}}) {
        SCOPED_TRACE(testCase.leftBehind.value_or("(none)"));
        std::filesystem::remove(mark());
        if (testCase.leftBehind) {
            test::writeFile(mark(), *testCase.leftBehind);
        }
        std::optional<IndexSession> first = IndexSession::open(file());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->needsCheck(), testCase.checks);
        EXPECT_EQ(test::readFile(mark()), "in use");
        first->checked();
        // A second session while the first is open trusts the first one's check.
        std::optional<IndexSession> second = IndexSession::open(file());
        ASSERT_TRUE(second);
        EXPECT_FALSE(second->needsCheck());
        first.reset();
        EXPECT_EQ(test::readFile(mark()), "in use");
        second.reset();
        EXPECT_EQ(test::readFile(mark()), "clean");
    }
    // A session that never got its file checked does not call it clean.
    std::filesystem::remove(mark());
    { std::optional<IndexSession> unchecked = IndexSession::open(file()); }
    EXPECT_EQ(test::readFile(mark()), "in use");
}

TEST_F(IndexSessionTest, AfterAnUncleanEndDamageIsFoundAtOpening) {
    writeDamagedIndex();
    test::writeFile(mark(), "in use");  // what a crashed session leaves
    auto refused = open(false);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(LibraryIndex::isDamage(refused.error())) << refused.error().message();

    // The refused opening must leave both the damage and the unclean mark in place, or this one
    // would have nothing to recover.
    auto repaired = open(true);
    ASSERT_TRUE(repaired) << repaired.error().message();
    EXPECT_EQ((*repaired)->recoveries(), 1);
    // Repair at opening leaves an empty index, and no sync has run since to fill it.
    EXPECT_EQ(*(*repaired)->meetingCount(), 0);
}

TEST_F(IndexSessionTest, AfterACleanEndDamageIsRepairedWhenAQueryMeetsIt) {
    writeDamagedIndex();
    ASSERT_EQ(test::readFile(mark()), "clean");
    {
        auto plain = open(false);
        ASSERT_TRUE(plain) << plain.error().message();
        auto refused = (*plain)->search("budget", LibraryIndex::SearchOptions{});
        ASSERT_FALSE(refused);
        EXPECT_TRUE(LibraryIndex::isDamage(refused.error())) << refused.error().message();
    }
    auto index = open(true);
    ASSERT_TRUE(index) << index.error().message();
    // The clean mark lets the opening pass without a check, so nothing is recovered yet.
    EXPECT_EQ((*index)->recoveries(), 0);
    auto hits = (*index)->search("budget", LibraryIndex::SearchOptions{});
    ASSERT_TRUE(hits) << hits.error().message();
    // The search recovers and refills the index from the library by itself, so the meeting is
    // found without a call to sync().
    EXPECT_EQ(hits->size(), 1u);
    EXPECT_EQ((*index)->recoveries(), 1);
    EXPECT_EQ(*(*index)->meetingCount(), 1);
}

}  // namespace
}  // namespace nolt
