// Two processes on one index file: this test process and nolt-index-peer, each with its own
// LibraryIndex on the library's local/index.sqlite, as the app and nolt-mcp are.

#include "core/process/ChildProcess.h"
#include "core/index/LibraryIndex.h"

#include "IndexTestLibrary.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace nolt {
namespace {

using namespace std::chrono_literals;

constexpr int kMeetings = 40;

class SharedIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kMeetings; ++i) {
            test::TestMeeting meeting;
            meeting.title = "Topic " + std::to_string(i);
            for (int p = 0; p < 20; ++p) {
                meeting.addPassage("alpha passage " + std::to_string(p) + " about the roadmap", p);
            }
            library_.write(meeting);
            meetings_.push_back(meeting);
        }
        auto opened = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, true);
        ASSERT_TRUE(opened) << opened.error().message();
        index_ = std::move(*opened);
        ASSERT_TRUE(index_->sync());

        auto peer =
            ChildProcess::spawn({(test::programsDirectory() / "nolt-index-peer").string(), {library_.root().string()}});
        ASSERT_TRUE(peer) << peer.error().message();
        peer_.emplace(std::move(*peer));
        ASSERT_EQ(answer(), "ready");
    }

    void TearDown() override {
        if (peer_) {
            (void)peer_->writeInput("quit\n", 5s);
            (void)peer_->wait(10s);
        }
    }

    void send(const std::string& command) { ASSERT_TRUE(peer_->writeInput(command + "\n", 10s)); }

    std::string answer(ChildProcess::Duration timeout = 120s) {
        auto line = peer_->readOutputLine(timeout);
        EXPECT_TRUE(line && *line) << (line ? "end of output" : line.error().message());
        return line && *line ? **line : std::string();
    }

    std::string ask(const std::string& command) {
        send(command);
        return answer();
    }

    // What the peer prints for a search that finds exactly these meetings.
    static std::string hitsLine(std::vector<UUID> ids) {
        std::vector<std::string> texts;
        for (const UUID& id : ids) texts.push_back(id.text());
        std::ranges::sort(texts);
        std::string line = "hits " + std::to_string(texts.size());
        for (const std::string& text : texts) line += " " + text;
        return line;
    }

    std::vector<UUID> localSearch(const std::string& text) {
        LibraryIndex::SearchOptions options;
        options.limit = 100000;
        auto hits = index_->search(text, options);
        EXPECT_TRUE(hits) << hits.error().message();
        std::vector<UUID> ids;
        for (const auto& hit : hits.value_or(std::vector<LibraryIndex::MeetingHit>())) ids.push_back(hit.meetingID);
        return ids;
    }

    std::uint64_t inode() const {
        struct stat status {};
        EXPECT_EQ(::stat((library_.root() / "local" / "index.sqlite").c_str(), &status), 0);
        return status.st_ino;
    }

    test::TemporaryDirectory folder_;
    test::TestLibrary library_{folder_ / "Library"};
    std::vector<test::TestMeeting> meetings_;
    std::unique_ptr<LibraryIndex> index_;
    std::optional<ChildProcess> peer_;
};

TEST_F(SharedIndexTest, RebuildsHereNeverShowThePeerAPartialIndexAndChangesReachIt) {
    const std::uint64_t file = inode();
    // The peer searches again and again while this process rebuilds and synchronises.
    send("hammer 200 alpha");
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(index_->rebuild());
        test::TestMeeting changed = meetings_[static_cast<std::size_t>(round)];
        changed.title = "Topic " + std::to_string(round) + " revised";
        library_.write(changed);
        ASSERT_TRUE(index_->sync());
    }
    EXPECT_EQ(answer(), "steady " + std::to_string(kMeetings));

    // Afterwards the peer sees the newest state, not an orphaned copy.
    test::TestMeeting renamed = meetings_[7];
    renamed.title = "Zebra crossing";
    library_.write(renamed);
    ASSERT_TRUE(index_->sync());
    ASSERT_TRUE(index_->rebuild());
    EXPECT_EQ(ask("search zebra"), hitsLine({renamed.id}));
    EXPECT_EQ(ask("search revised"), hitsLine({meetings_[0].id, meetings_[1].id, meetings_[2].id, meetings_[3].id}));
    // The peer's own synchronisation finds nothing left to do.
    EXPECT_EQ(ask("sync"), "done 0 0 0");
    EXPECT_EQ(inode(), file);
}

TEST_F(SharedIndexTest, AListingStoppedEarlyNeverLocksThePeerOutAfterAnotherProcessWrites) {
    // The peer lists a few recent meetings (its walk stops early), then this process writes.
    EXPECT_EQ(ask("recent 2"), "recent 2");
    test::TestMeeting added;
    added.title = "Giraffe review";
    added.addPassage("alpha and the giraffe");
    library_.write(added);
    ASSERT_TRUE(index_->sync());

    // The peer then writes the index itself, seeing this process's change, and keeps working.
    test::TestMeeting second;
    second.title = "Okapi review";
    library_.write(second);
    EXPECT_EQ(ask("sync"), "done 1 0 0");
    EXPECT_EQ(ask("recent 100"), "recent " + std::to_string(kMeetings + 2));
    EXPECT_EQ(ask("recent 1"), "recent 1");
    library_.remove(second.id);
    ASSERT_TRUE(index_->sync());
    EXPECT_EQ(ask("sync"), "done 0 0 0");
    EXPECT_EQ(ask("search okapi"), hitsLine({}));
}

TEST_F(SharedIndexTest, RebuildsByThePeerNeverShowThisProcessAPartialIndex) {
    test::TestMeeting removed = meetings_.back();
    library_.remove(removed.id);
    test::TestMeeting added;
    added.title = "Giraffe review";
    added.addPassage("alpha and the giraffe");
    library_.write(added);

    send("rebuild");
    // Search here until the peer's rebuild is done: every search sees the whole old index or
    // the whole new one.
    std::optional<std::string> done;
    int searches = 0;
    while (!done) {
        const std::size_t count = localSearch("alpha").size();
        EXPECT_EQ(count, static_cast<std::size_t>(kMeetings)) << "search " << searches;
        ++searches;
        auto line = peer_->readOutputLine(0ms);
        if (line && *line) {
            done = **line;
        }
    }
    EXPECT_EQ(*done, "done " + std::to_string(kMeetings) + " 0 0");
    EXPECT_EQ(localSearch("giraffe"), std::vector<UUID>{added.id});
    const std::vector<UUID> alpha = localSearch("alpha");
    EXPECT_EQ(std::ranges::count(alpha, removed.id), 0);
    // Nothing is left for this process to do either, and its index never needed a repair.
    auto report = index_->sync();
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (LibraryIndex::SyncReport{}));
    EXPECT_EQ(index_->recoveries(), 0);
}

TEST_F(SharedIndexTest, ARebuildKilledMidWayLeavesThePreviousIndexAnsweringAndTheNextSynchronisationCatchesUp) {
    // Changed files that a finished rebuild would show.
    for (int i = 0; i < 5; ++i) {
        meetings_[static_cast<std::size_t>(i)].addPassage("the zeppelin lands", 100);
        library_.write(meetings_[static_cast<std::size_t>(i)]);
    }
    // The peer reads slowly, so that its rebuild is still inside its transaction when it dies.
    ASSERT_EQ(ask("slow 0.05"), "slowed");
    send("rebuild");
    auto probe = SQLiteDatabase::open(library_.root() / "local" / "index.sqlite");
    ASSERT_TRUE(probe) << probe.error().message();
    sqlite3_busy_timeout(probe->handle(), 0);
    bool writing = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;
         !writing && std::chrono::steady_clock::now() < deadline;) {
        auto taken = probe->execute("BEGIN IMMEDIATE");
        if (taken) {
            ASSERT_TRUE(probe->execute("ROLLBACK"));
            std::this_thread::sleep_for(5ms);
        } else {
            ASSERT_EQ(taken.error().primaryCode(), SQLITE_BUSY) << taken.error().message();
            writing = true;
        }
    }
    ASSERT_TRUE(writing) << "the peer's rebuild never took the write lock";
    (void)peer_->terminate(0ms);
    peer_.reset();
    probe->close();

    // Both a connection open throughout and a new one (which checks the file, the peer's
    // session having ended without closing) see the whole previous index.
    EXPECT_EQ(localSearch("alpha").size(), static_cast<std::size_t>(kMeetings));
    EXPECT_TRUE(localSearch("zeppelin").empty());
    auto fresh = LibraryIndex::open(LibraryReader(library_.root(), 0, 0, test::diskFiles()), std::nullopt, false);
    ASSERT_TRUE(fresh) << fresh.error().message();
    LibraryIndex::SearchOptions options;
    options.limit = 100000;
    auto found = (*fresh)->search("alpha", options);
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(found->size(), static_cast<std::size_t>(kMeetings));
    EXPECT_EQ(test::queryRows(library_.root() / "local" / "index.sqlite", "PRAGMA integrity_check"),
              (std::vector<std::vector<std::string>>{{"ok"}}));

    auto report = index_->sync();
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(*report, (LibraryIndex::SyncReport{0, 5, 0, 0, false}));
    std::vector<UUID> changed;
    for (int i = 0; i < 5; ++i) changed.push_back(meetings_[static_cast<std::size_t>(i)].id);
    std::vector<UUID> zeppelin = localSearch("zeppelin");
    std::ranges::sort(zeppelin);
    std::ranges::sort(changed);
    EXPECT_EQ(zeppelin, changed);
    EXPECT_EQ(index_->recoveries(), 0);
    EXPECT_EQ((*fresh)->recoveries(), 0);
}

}  // namespace
}  // namespace nolt
