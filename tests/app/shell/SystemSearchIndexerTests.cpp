// The mirroring of the library into system search, on virtual time: the first start clears
// and sends every meeting but the demo, later changes go out 3 s after the list last changed
// as changed entries and removed identifiers only, and the switch removes and restores
// everything. An entry's summary comes from the AI notes' statements or the rough notes.
#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/shell/SystemSearchIndexer.h"
#include "core/async/ManualLoop.h"
#include "core/text/Graphemes.h"

namespace nolt {
namespace {

Meeting meeting(double startedAt, std::string title) {
    Meeting made{Timestamp(startedAt)};
    made.title = std::move(title);
    return made;
}

class SystemSearchIndexerTest : public ::testing::Test {
protected:
    SystemSearchIndexerTest() {
        for (int index = 0; index < 3; ++index) all.push_back(meeting(1000.0 * index, "Meeting " + std::to_string(index)));
        list.set(MeetingList::of(all));
    }

    std::unique_ptr<SystemSearchIndexer> make() {
        return std::make_unique<SystemSearchIndexer>(
            loop, list, defaults, [this] { return demos; },
            SystemSearchIndexer::Sink{
                .index = [this](std::vector<SystemSearchIndexer::Entry> entries) { indexed.push_back(std::move(entries)); },
                .remove = [this](std::vector<UUID> ids) { removed.push_back(std::move(ids)); },
                .removeAll = [this] { ++clears; },
            });
    }

    std::vector<std::string> titles(const std::vector<SystemSearchIndexer::Entry>& entries) {
        std::vector<std::string> names;
        for (const SystemSearchIndexer::Entry& entry : entries) names.push_back(entry.title);
        return names;
    }

    ManualLoop loop;
    test::MemoryDefaults defaults;
    std::vector<Meeting> all;
    Published<MeetingList> list{MeetingList{}};
    std::set<UUID> demos;
    std::vector<std::vector<SystemSearchIndexer::Entry>> indexed;
    std::vector<std::vector<UUID>> removed;
    int clears = 0;
};

TEST_F(SystemSearchIndexerTest, theFirstStartClearsAndSendsEveryMeetingButTheDemoNewestFirst) {
    demos = {all[0].id};
    all[1].audio.push_back(AudioArtifact{.relativePath = std::string(SystemSearchIndexer::demoRecording)});
    all.push_back(meeting(5000, "Later"));
    list.set(MeetingList::of(all));
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    indexer->start();
    EXPECT_EQ(clears, 1);
    ASSERT_EQ(indexed.size(), 1u);
    EXPECT_EQ(titles(indexed[0]), (std::vector<std::string>{"Later", "Meeting 2"}));
    indexer->start();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(indexed.size(), 1u);
}

TEST_F(SystemSearchIndexerTest, changesGoOutThreeSecondsAfterTheLastOneAsDifferencesOnly) {
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    indexer->start();
    indexed.clear();
    all[1].title = "Renamed";
    list.set(MeetingList::of(all));
    loop.advance(2);
    const UUID gone = all[2].id;
    all.pop_back();
    list.set(MeetingList::of(all));
    loop.advance(2.9);
    EXPECT_TRUE(indexed.empty());
    EXPECT_TRUE(removed.empty());
    loop.advance(0.2);
    ASSERT_EQ(indexed.size(), 1u);
    EXPECT_EQ(titles(indexed[0]), (std::vector<std::string>{"Renamed"}));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], (std::vector<UUID>{gone}));
    // Nothing changed: nothing is sent.
    list.set(MeetingList::of(all));
    loop.advance(4);
    EXPECT_EQ(indexed.size(), 1u);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(SystemSearchIndexerTest, theSwitchRemovesEverythingAndRestoresIt) {
    std::unique_ptr<SystemSearchIndexer> indexer = make();
    EXPECT_TRUE(SystemSearchIndexer::isEnabled(defaults));
    indexer->start();
    indexer->setEnabled(false);
    EXPECT_EQ(defaults.get<bool>(SystemSearchIndexer::enabledKey), false);
    EXPECT_EQ(clears, 2);
    all[0].title = "Changed while off";
    list.set(MeetingList::of(all));
    loop.advance(4);
    EXPECT_EQ(indexed.size(), 1u);
    indexer->setEnabled(true);
    ASSERT_EQ(indexed.size(), 2u);
    EXPECT_EQ(indexed[1].size(), 3u);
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
