// The mirroring of the library into system search, on virtual time: the first start clears
// and sends every meeting but the demo, later changes go out 3 s after the list last changed
// as changed entries and removed identifiers only, and the switch removes and restores
// everything. An entry's summary comes from the AI notes' statements or the rough notes. The
// entries are computed on a real worker pool: a computation overtaken by a newer refresh or
// by the switch never reaches the sink, and an indexer destroyed while its computation runs
// leaves the worker alone.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <optional>

#include "app/capture/MemoryDefaults.h"
#include "app/shell/SystemSearchIndexer.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/storage/LibraryReader.h"
#include "core/text/Graphemes.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

Meeting meeting(double startedAt, std::string title) {
    Meeting made{Timestamp(startedAt)};
    made.title = std::move(title);
    return made;
}

std::vector<MeetingSpeaker> named(std::vector<std::string> names) {
    std::vector<MeetingSpeaker> speakers;
    for (std::string& name : names) speakers.push_back(MeetingSpeaker{.name = std::move(name)});
    return speakers;
}

// The test is the sink, too.
class SystemSearchIndexerTest : public ::testing::Test, private SystemSearchIndexer::Sink {
protected:
    SystemSearchIndexerTest() {
        for (int index = 0; index < 3; ++index)
            all.push_back(meeting(1000.0 * index, "Meeting " + std::to_string(index)));
        list.set(MeetingList::of(all));
    }

    std::unique_ptr<SystemSearchIndexer> make() {
        // The library's onboarding file names the demo meetings.
        std::string ids;
        for (const UUID& id : demos) ids += (ids.empty() ? "\"" : ",\"") + id.text() + "\"";
        std::filesystem::create_directories(library.path() / "local");
        test::writeFile(library.path() / "local" / "onboarding.json", "{\"demoMeetingIDs\":[" + ids + "]}");
        return std::make_unique<SystemSearchIndexer>(loop, workers, list, defaults, reader,
                                                     static_cast<SystemSearchIndexer::Sink&>(*this));
    }

    // Runs the loop until the computation on the pool is back and its differences are sent.
    void settle(const SystemSearchIndexer& indexer) {
        ASSERT_TRUE(loop.runUntil([&] { return !indexer.computing(); }, 30));
    }

    // Keeps the pool's one worker busy until the returned promise is kept, so that a
    // computation stays queued while the test goes on.
    std::promise<void> holdThePool() {
        std::promise<void> release;
        workers.submit([held = release.get_future().share()] { held.wait(); });
        return release;
    }

    // Waits until the pool ran every job submitted so far.
    void drainThePool() {
        std::promise<void> drained;
        std::future<void> done = drained.get_future();
        workers.submit([&drained] { drained.set_value(); });
        done.wait();
    }

    // What the sink should hold for the meetings in `all`.
    std::map<UUID, SystemSearchIndexer::Entry> expected() const {
        std::map<UUID, SystemSearchIndexer::Entry> entries;
        for (const Meeting& each : all) {
            if (!demos.contains(each.id)) entries.emplace(each.id, SystemSearchIndexer::entry(each));
        }
        return entries;
    }

    std::vector<std::string> titles(const std::vector<SystemSearchIndexer::Entry>& entries) {
        std::vector<std::string> names;
        for (const SystemSearchIndexer::Entry& entry : entries) names.push_back(entry.title);
        return names;
    }

    // What was sent since the test last cleared the record: one batch of entries with these
    // titles, and one of removals.
    void expectOneSending(const std::vector<std::string>& sent, const std::vector<UUID>& gone) {
        ASSERT_EQ(indexed.size(), 1u);
        EXPECT_EQ(titles(indexed[0]), sent);
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0], gone);
    }

    ManualLoop loop;
    // One worker, so that a job submitted first holds the computations back.
    ThreadPool workers{1, "test.searchindex"};
    test::MemoryDefaults defaults;
    std::vector<Meeting> all;
    Published<MeetingList> list{MeetingList{}};
    std::set<UUID> demos;
    std::vector<std::vector<SystemSearchIndexer::Entry>> indexed;
    std::vector<std::vector<UUID>> removed;
    // The sink's table as the sent entries, removals and clears leave it.
    std::map<UUID, SystemSearchIndexer::Entry> mirror;
    int clears = 0;
    test::TemporaryDirectory library;
    LibraryReader reader{library.path(), 3, 0.02, test::diskFiles()};

private:
    void index(std::vector<SystemSearchIndexer::Entry> entries) override {
        for (const SystemSearchIndexer::Entry& entry : entries) mirror.insert_or_assign(entry.id, entry);
        indexed.push_back(std::move(entries));
    }
    void remove(std::vector<UUID> ids) override {
        for (const UUID& id : ids) mirror.erase(id);
        removed.push_back(std::move(ids));
    }
    void removeAll() override {
        mirror.clear();
        ++clears;
    }
};

TEST_F(SystemSearchIndexerTest, theFirstStartClearsAndSendsEveryMeetingButTheDemoNewestFirst) {
    demos = {all[0].id};
    all[1].audio.push_back(AudioArtifact{.relativePath = std::string(SystemSearchIndexer::demoRecording)});
    all.push_back(meeting(5000, "Later"));
    list.set(MeetingList::of(all));
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    indexer->start();
    settle(*indexer);
    EXPECT_EQ(clears, 1);
    ASSERT_EQ(indexed.size(), 1u);
    EXPECT_EQ(titles(indexed[0]), (std::vector<std::string>{"Later", "Meeting 2"}));
    indexer->start();
    settle(*indexer);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(indexed.size(), 1u);
}

TEST_F(SystemSearchIndexerTest, changesGoOutThreeSecondsAfterTheLastOneAsDifferencesOnly) {
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    indexer->start();
    settle(*indexer);
    indexed.clear();
    all[1].title = "Renamed";
    list.set(MeetingList::of(all));
    loop.advance(2);
    const UUID gone = all[2].id;
    all.pop_back();
    list.set(MeetingList::of(all));
    loop.advance(2.9);
    EXPECT_FALSE(indexer->computing());
    EXPECT_TRUE(indexed.empty());
    EXPECT_TRUE(removed.empty());
    loop.advance(0.2);
    settle(*indexer);
    expectOneSending({"Renamed"}, {gone});
    // Nothing changed: nothing is sent.
    list.set(MeetingList::of(all));
    loop.advance(4);
    settle(*indexer);
    EXPECT_EQ(indexed.size(), 1u);
    EXPECT_EQ(removed.size(), 1u);
}

// What the indexer remembers of an entry tells any change of it apart: each part changed alone,
// and text moved from one name to the next, sends the entry again; the sink ends up as the list.
TEST_F(SystemSearchIndexerTest, aChangeToAnyPartOfAnEntrySendsIt) {
    all[1].speakers = named({"Ada", "Grace"});
    list.set(MeetingList::of(all));
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    indexer->start();
    settle(*indexer);
    struct Case {
        const char* change;
        std::function<void(Meeting&)> apply;
    };
    const std::vector<Case> cases = {
        {"title", [](Meeting& m) { m.title = "Meeting 1 again"; }},
        {"summary", [](Meeting& m) { m.roughNotes = "a new line"; }},
        {"date", [](Meeting& m) { m.startedAt = Timestamp(5000); }},
        {"a name",
         [](Meeting& m) {
             m.speakers = named({"Ada", "Hopper"});
         }},
        {"text moved between names",
         [](Meeting& m) {
             m.speakers = named({"Ada H", "opper"});
         }},
        {"a name more",
         [](Meeting& m) {
             m.speakers = named({"Ada H", "opper", "Lin"});
         }},
        {"a name less",
         [](Meeting& m) {
             m.speakers = named({"Ada H", "opper"});
         }},
    };
    for (const Case& c : cases) {
        indexed.clear();
        c.apply(all[1]);
        list.set(MeetingList::of(all));
        loop.advance(3.1);
        settle(*indexer);
        ASSERT_EQ(indexed.size(), 1u) << c.change;
        ASSERT_EQ(indexed[0].size(), 1u) << c.change;
        EXPECT_EQ(indexed[0][0], SystemSearchIndexer::entry(all[1])) << c.change;
    }
    // A meeting added while another goes: the one sent, the other removed, the rest left alone.
    indexed.clear();
    removed.clear();
    const UUID gone = all[0].id;
    all.erase(all.begin());
    all.push_back(meeting(9000, "Added"));
    list.set(MeetingList::of(all));
    loop.advance(3.1);
    settle(*indexer);
    expectOneSending({"Added"}, {gone});
    EXPECT_EQ(mirror, expected());
}

TEST_F(SystemSearchIndexerTest, theSwitchRemovesEverythingAndRestoresIt) {
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    EXPECT_TRUE(SystemSearchIndexer::isEnabled(defaults));
    indexer->start();
    settle(*indexer);
    indexer->setEnabled(false);
    EXPECT_EQ(defaults.get<bool>(SystemSearchIndexer::enabledKey), false);
    EXPECT_EQ(clears, 2);
    all[0].title = "Changed while off";
    list.set(MeetingList::of(all));
    loop.advance(4);
    settle(*indexer);
    EXPECT_EQ(indexed.size(), 1u);
    indexer->setEnabled(true);
    settle(*indexer);
    ASSERT_EQ(indexed.size(), 2u);
    EXPECT_EQ(indexed[1].size(), 3u);
}

TEST_F(SystemSearchIndexerTest, whatHappensWhileAComputationRunsWinsOverItsResult) {
    struct Case {
        const char* name;
        // Done while the computation of the renamed list waits for the pool.
        std::function<void(SystemSearchIndexer&)> meanwhile;
        bool enabledAtTheEnd;
    };
    const std::vector<Case> cases = {
        {"a newer refresh",
         [this](SystemSearchIndexer& indexer) {
             all[0].title = "Newer";
             all.pop_back();
             list.set(MeetingList::of(all));
             indexer.refresh();
         },
         true},
        {"the switch off", [](SystemSearchIndexer& indexer) { indexer.setEnabled(false); }, false},
        {"the switch off, a change, and on again",
         [this](SystemSearchIndexer& indexer) {
             indexer.setEnabled(false);
             all[0].title = "Newer";
             list.set(MeetingList::of(all));
             indexer.setEnabled(true);
         },
         true},
    };
    const std::map<UUID, SystemSearchIndexer::Entry> nothing;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        all.clear();
        for (int index = 0; index < 3; ++index)
            all.push_back(meeting(1000.0 * index, "Meeting " + std::to_string(index)));
        list.set(MeetingList::of(all));
        defaults.set(SystemSearchIndexer::enabledKey, true);
        indexed.clear();
        removed.clear();
        mirror.clear();
        std::unique_ptr<SystemSearchIndexer> indexer = make();
        indexer->start();
        settle(*indexer);

        std::promise<void> release = holdThePool();
        all[0].title = "Stale";
        list.set(MeetingList::of(all));
        indexer->refresh();
        loop.runUntilIdle();
        ASSERT_TRUE(indexer->computing());
        const std::size_t sent = indexed.size();
        each.meanwhile(*indexer);
        release.set_value();
        settle(*indexer);

        for (std::size_t call = sent; call < indexed.size(); ++call) {
            for (const std::string& title : titles(indexed[call])) EXPECT_NE(title, "Stale");
        }
        EXPECT_EQ(mirror, each.enabledAtTheEnd ? expected() : nothing);
        // The next change still goes out, as differences from what was sent.
        all[1].title = "Afterwards";
        list.set(MeetingList::of(all));
        loop.advance(SystemSearchIndexer::debounce);
        settle(*indexer);
        EXPECT_EQ(mirror, each.enabledAtTheEnd ? expected() : nothing);
    }
}

TEST_F(SystemSearchIndexerTest, anIndexerDestroyedWhileItsComputationRunsLeavesTheWorkerAlone) {
    // Many meetings with notes, so that the computation is still running when the indexer goes.
    all.clear();
    for (int index = 0; index < 2000; ++index) {
        Meeting made = meeting(index, "Meeting " + std::to_string(index));
        made.roughNotes = "first line\nsecond line " + std::to_string(index);
        all.push_back(std::move(made));
    }
    list.set(MeetingList::of(all));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "queued behind another job" : "running");
        indexed.clear();
        std::optional<std::promise<void>> release;
        if (held) release = holdThePool();
        std::unique_ptr<SystemSearchIndexer> indexer = make();
        indexer->start();
        loop.runUntilIdle();
        ASSERT_TRUE(indexer->computing());
        indexer.reset();
        if (release) release->set_value();
        drainThePool();
        loop.runUntilIdle();
        EXPECT_TRUE(indexed.empty());
    }
}

TEST_F(SystemSearchIndexerTest, anEntryHoldsTheSummaryAndTheNamesOnce) {
    Meeting notes = meeting(10, "Planning");
    notes.roughNotes = "  first line\n\n   second line  ";
    MeetingAttendee ada;
    ada.name = "Ada";
    MeetingAttendee blank;
    blank.name = "  ";
    notes.attendees = {ada, blank};
    notes.speakers = {MeetingSpeaker{.name = " Ada "}, MeetingSpeaker{.name = "Grace"}};
    SystemSearchIndexer::Entry entry = SystemSearchIndexer::entry(notes);
    EXPECT_EQ(entry.summary, "first line second line");
    EXPECT_EQ(entry.attendees, (std::vector<std::string>{"Ada", "Grace"}));
    EXPECT_EQ(entry.date, Timestamp(10));

    notes.enhancedNotes = "## Summary\n- We ship on Friday.\n- Zoë owns billing.";
    entry = SystemSearchIndexer::entry(notes);
    EXPECT_NE(entry.summary.find("We ship on Friday."), std::string::npos) << entry.summary;
    EXPECT_EQ(entry.summary.find("first line"), std::string::npos) << entry.summary;

    notes.enhancedNotes.clear();
    notes.roughNotes = std::string(300, 'x');
    entry = SystemSearchIndexer::entry(notes);
    EXPECT_EQ(Graphemes::count(entry.summary), SystemSearchIndexer::summaryLimit + 1);
    EXPECT_TRUE(entry.summary.ends_with("…"));
}

}  // namespace
}  // namespace nolt
