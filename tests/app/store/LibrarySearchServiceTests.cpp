#include <gtest/gtest.h>

#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/StorageTestSupport.h"
#include "support/DiskFiles.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"
#include "app/store/LibrarySearchService.h"
#include "app/store/MeetingSearch.h"
#include "app/store/StoreFixtures.h"
#include "support/AsyncTesting.h"
#include "core/async/ManualLoop.h"
#include "core/base/SerialQueue.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "core/ask/LibraryAsk.h"

namespace nolt::test {
namespace {

constexpr double searchTimeout = 30;

std::vector<std::string> titlesOf(const std::vector<MeetingSearchResult>& results) {
    std::vector<std::string> titles;
    for (const MeetingSearchResult& result : results) titles.push_back(result.title);
    return titles;
}

std::vector<UUID> idsOf(const std::vector<MeetingSearchResult>& results) {
    std::vector<UUID> ids;
    for (const MeetingSearchResult& result : results) ids.push_back(result.meetingID);
    return ids;
}

Meeting savedMeeting(std::string title, double at) {
    Meeting meeting = meetingTitled(std::move(title), at);
    meeting.modifiedAt = Timestamp(at);
    return meeting;
}

struct SearchFixture : ::testing::Test {
    TemporaryDirectory library;
    MeetingFileWriter files{library.path()};
    ManualLoop loop;
    Published<MeetingList> meetings;
    int folderReads = 0;
    std::unique_ptr<LibrarySearchService> service;

    void makeService(FileSystem& through = test::diskFiles(), SerialQueue* scorer = nullptr) {
        service = std::make_unique<LibrarySearchService>(
            loop, library.path(), through, meetings,
            [this] {
                ++folderReads;
                return FolderDirectory{};
            },
            scorer);
    }
    // Stores three meetings, the third of which mentions the other two in its notes.
    std::vector<Meeting> storeThreeMeetings() {
        std::vector<Meeting> list{savedMeeting("Budget review", 1), savedMeeting("Launch plan", 2),
                                  savedMeeting("Team lunch", 3)};
        list[2].roughNotes = "review the launch";
        store(list);
        return list;
    }
    // Keeps `scorer` busy until `held` turns false, so whatever is queued behind waits.
    static void hold(SerialQueue& scorer, const std::atomic<bool>& held) {
        scorer.async([&held] {
            while (held) std::this_thread::yield();
        });
    }
    // Writes the meetings to disk and publishes them as the store would.
    void store(std::vector<Meeting> list) {
        for (const Meeting& meeting : list) files.write(meeting);
        meetings.set(MeetingList::of(std::move(list)));
    }
    void waitForRevision(std::int64_t revision) {
        ASSERT_TRUE(loop.runUntil([&] { return service->revision() >= revision; }, searchTimeout));
    }
    void waitForStatus(LibrarySearchService::Status::Kind kind) {
        ASSERT_TRUE(loop.runUntil([&] { return service->status().get().kind == kind; }, searchTimeout));
    }
    // The desktop search's answer, once it comes; none when it did not.
    std::optional<std::vector<UUID>> rankedIDs(const MeetingList& shown, std::string_view query) {
        std::optional<std::vector<UUID>> answer;
        service->rankedIDs(shown, query, {}, [&answer](std::vector<UUID> ids) { answer = std::move(ids); });
        if (!loop.runUntil([&] { return answer.has_value(); }, searchTimeout)) return std::nullopt;
        return answer;
    }
};

TEST_F(SearchFixture, searchesInMemoryUntilTheIndexCanVouchAndNarrowsAfterwards) {
    store({savedMeeting("Budget review", 10), savedMeeting("Team lunch", 20)});
    makeService();
    EXPECT_EQ(titlesOf(service->results(meetings.get(), "budget")), std::vector<std::string>{"Budget review"});
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    EXPECT_EQ(service->status().get().meetings, 2);

    // The index holds "Team lunch" at time 20: a copy in memory with the same time but another
    // title is not handed to the in-memory search, since the index vouches for it.
    std::vector<Meeting> list(meetings.get().begin(), meetings.get().end());
    list[1].title = "Budget lunch";
    // A meeting edited since the sync and one created since are searched in memory.
    Meeting edited = list[0];
    edited.title = "Budget plan";
    edited.modifiedAt = Timestamp(30);
    Meeting created = savedMeeting("Budget draft", 40);
    const MeetingList shown = MeetingList::of({edited, list[1], created});
    EXPECT_EQ(titlesOf(service->results(shown, "budget")), (std::vector<std::string>{"Budget draft", "Budget plan"}));
}

// The index reads the library through the file system it is given: a meeting document that file
// system cannot find is not indexed.
TEST_F(SearchFixture, theIndexReadsTheLibraryThroughItsFileSystem) {
    store({savedMeeting("Budget review", 10), savedMeeting("Team lunch", 20)});
    PosixFileSystem disk;
    FaultInjectingFileSystem through(disk);
    through.failOn(files.meetingFile(meetings.get().front().id));
    makeService(through);
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    EXPECT_EQ(service->status().get().meetings, 1);
}

// The first sync takes the meetings the store holds as it read them instead of reading their
// files: with no file readable, a meeting whose file is as it was read is still indexed, and one
// whose file was written since is read from that file, which now fails.
TEST_F(SearchFixture, theFirstSyncTakesTheMeetingsHeldAsReadAndReadsAFileWrittenSince) {
    store({savedMeeting("Budget review", 10), savedMeeting("Team lunch", 20)});
    std::vector<LibraryLoad::AsRead> asRead;
    for (const MeetingList::Entry& meeting : meetings.get().entries()) {
        asRead.push_back({*LibraryReader::fingerprint(files.meetingFile(meeting->id), test::diskFiles()), meeting});
    }
    files.write(meetings.get()[1]);
    PosixFileSystem disk;
    FaultInjectingFileSystem through(disk);
    through.failFrom(FileOperation::read, 1);
    int asked = 0;
    service = std::make_unique<LibrarySearchService>(
        loop, library.path(), through, meetings, [] { return FolderDirectory{}; }, nullptr, nullptr,
        [&] {
            ++asked;
            return asRead;
        });
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    EXPECT_EQ(service->status().get().meetings, 1);
    EXPECT_EQ(asked, 1);
    // Once a sync succeeded, the later ones read only the files written since.
    const std::int64_t revision = service->revision();
    Meeting edited = meetings.get()[0];
    edited.title = "Budget plan";
    meetings.set(MeetingList::of({edited, meetings.get()[1]}));
    loop.advance(LibrarySearchService::debounceSeconds);
    // The change, then the sync it schedules.
    waitForRevision(revision + 2);
    EXPECT_EQ(asked, 1);
}

// The index file is the library's one: what the search service syncs, the ask engine reads, and
// it finds the statements of the meetings' notes there.
TEST_F(SearchFixture, theSyncedIndexHoldsTheStatementsOtherReadersAskFor) {
    Meeting launch = savedMeeting("Launch review", 10);
    launch.enhancedNotes = "## Decisions\n- The launch moves to Friday.\n";
    store({launch});
    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    LibraryAsk ask(LibraryReader(library.path(), 0, 0, test::diskFiles()));
    LibraryAsk::Result<InstantAnswer> answer = ask.instant("When is the launch?", {}, LibraryAsk::InstantLimits{});
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->decisions.size(), 1u);
    EXPECT_EQ(answer->decisions[0].items[0].text, "The launch moves to Friday.");
}

TEST_F(SearchFixture, aBurstOfChangesSyncsOnceAfterTheLastOne) {
    store({savedMeeting("One", 1)});
    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    ASSERT_TRUE(loop.runUntil([&] { return service->preparedMeetings() == 1; }, searchTimeout))
        << "the worker prepares the meetings for scoring after a sync, before any search";
    const std::int64_t before = service->revision();
    Meeting meeting = meetings.get().front();
    for (int edit = 0; edit < 10; ++edit) {
        meeting.modifiedAt = Timestamp(2 + edit);
        store({meeting});
        loop.advance(0.5);
    }
    EXPECT_EQ(service->revision(), before + 10);
    loop.advance(0.99);
    loop.runUntilIdle();
    EXPECT_EQ(service->revision(), before + 10) << "no sync before 1.5 s of quiet";
    EXPECT_EQ(loop.pendingTimers(), 1u);
    loop.advance(0.01);
    waitForRevision(before + 11);
    EXPECT_EQ(loop.pendingTimers(), 0u);
    loop.runUntilIdle();
    EXPECT_EQ(service->revision(), before + 11);
}

TEST_F(SearchFixture, theRememberedAnswerBelongsToTheMeetingsAskedAbout) {
    const Meeting a = savedMeeting("Plan alpha", 1);
    const Meeting b = savedMeeting("Plan beta", 2);
    store({a, b});
    makeService();
    const MeetingList folderOne = MeetingList::of({a});
    const MeetingList folderTwo = MeetingList::of({b});
    EXPECT_EQ(titlesOf(service->results(folderOne, "plan")), std::vector<std::string>{"Plan alpha"});
    // Same query, a list of the same length with another meeting: its own answer.
    EXPECT_EQ(titlesOf(service->results(folderTwo, "plan")), std::vector<std::string>{"Plan beta"});
    const int reads = folderReads;
    service->results(folderTwo, "plan");
    EXPECT_EQ(folderReads, reads) << "asked again with nothing changed: answered from memory";
    service->results(folderTwo, "   ");
    service->results(folderTwo, "plan");
    EXPECT_EQ(folderReads, reads) << "a blank query leaves the memo alone";
    store({a, b, savedMeeting("Plan gamma", 3)});
    service->results(folderTwo, "plan");
    EXPECT_EQ(folderReads, reads + 1) << "a change of the store's meetings recomputes";
}

TEST_F(SearchFixture, typingAnswersAtEveryKeystrokeAsAFreshServiceWould) {
    std::vector<Meeting> list{savedMeeting("Budget review", 1), savedMeeting("Launch plan", 2),
                              savedMeeting("Team lunch", 3), savedMeeting("Roadmap", 4)};
    list[2].roughNotes = "review the budget\nlaunch later";
    list[3].enhancedNotes = "## Summary\n- The launch budget moves to Friday";
    store(list);
    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    // A meeting edited since the sync takes part as well.
    list[1].title = "Launch review";
    list[1].modifiedAt = Timestamp(20);
    const MeetingList shown = MeetingList::of(list);
    for (const std::string typed : {"budget review", "launch the budget", "review budget"}) {
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            const std::string query = typed.substr(0, length);
            SCOPED_TRACE(query);
            // The desktop's search asks first, before the search field has an answer to read.
            const std::optional<std::vector<UUID>> ranked = rankedIDs(shown, query);
            ASSERT_TRUE(ranked);
            const std::vector<MeetingSearchResult> typing = service->results(shown, query);
            LibrarySearchService fresh(loop, library.path(), test::diskFiles(), meetings,
                                       [] { return FolderDirectory{}; });
            fresh.start();
            ASSERT_TRUE(loop.runUntil(
                [&] { return fresh.status().get().kind == LibrarySearchService::Status::Kind::ready; }, searchTimeout));
            EXPECT_EQ(typing, fresh.results(shown, query));
            EXPECT_EQ(*ranked, idsOf(typing));
            EXPECT_EQ(rankedIDs(shown, query), ranked) << "read from the search field's answer";
        }
    }
}

// An ask is narrowed by the index and scored on the worker, yet answers exactly what the main
// thread's own search gives, order, places and excerpts alike: over meetings the index names,
// meetings it cannot vouch for (edited or created since the sync), filters, and both sides of
// a transcript.
TEST_F(SearchFixture, anAskAnswersWhatTheMainThreadsSearchGives) {
    std::vector<Meeting> list{savedMeeting("Budget review", 1), savedMeeting("Launch plan", 2),
                              savedMeeting("Team lunch", 3), savedMeeting("Roadmap", 4)};
    list[0].setTags({"finance"});
    list[2].roughNotes = "review the budget\nlaunch later";
    list[3].generatedTranscript = "[00:12 Mic] Our budget first.\n[00:20 System audio] The launch budget is tight.";
    store(list);
    std::optional<std::string> name = std::nullopt;
    service = std::make_unique<LibrarySearchService>(
        loop, library.path(), test::diskFiles(), meetings, [] { return FolderDirectory{}; }, nullptr,
        [&] { return name; });
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    list[1].title = "Launch budget";
    list[1].modifiedAt = Timestamp(20);
    list.push_back(savedMeeting("Budget draft", 30));
    const MeetingList shown = MeetingList::of(list);
    const struct {
        const char* query;
        std::optional<std::string> yourName;
    } cases[] = {
        {"budget", std::nullopt},
        {"budget", "Ana"},
        {"launch budget", std::nullopt},
        {"lunch", std::nullopt},
        {"tag:finance", std::nullopt},
        {"tag:finance budget", std::nullopt},
        {"nothing matches this", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        name = c.yourName;
        service->ask(shown, c.query);
        ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
        const std::vector<MeetingSearchResult>* asked = service->remembered(shown, c.query);
        ASSERT_NE(asked, nullptr);
        const std::vector<MeetingSearchResult> answered = *asked;
        LibrarySearchService fresh(
            loop, library.path(), test::diskFiles(), meetings, [] { return FolderDirectory{}; }, nullptr,
            [&] { return name; });
        fresh.start();
        ASSERT_TRUE(loop.runUntil(
            [&] { return fresh.status().get().kind == LibrarySearchService::Status::Kind::ready; }, searchTimeout));
        EXPECT_EQ(answered, fresh.results(shown, c.query));
        EXPECT_EQ(answered, MeetingSearch::results(shown, c.query, FolderDirectory{}, name))
            << "as every meeting scored";
    }
    name = std::nullopt;
    service->ask(shown, "budget");
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    std::vector<std::string> excerpts;
    for (const MeetingSearchResult& result : *service->remembered(shown, "budget")) excerpts.push_back(result.excerpt);
    EXPECT_NE(std::find(excerpts.begin(), excerpts.end(), "[00:12 You] Our budget first."), excerpts.end());
    service->ask(shown, "tight");
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    ASSERT_EQ(service->remembered(shown, "tight")->size(), 1u);
    EXPECT_EQ(service->remembered(shown, "tight")->front().excerpt, "[00:20 Them] The launch budget is tight.");
}

// The search field's asks are scored on the scorer's thread, never on the main thread: while
// that thread is held, turns of the loop answer nothing. An ask superseded by a later one is
// never answered, so the list cannot show it for the newer text.
TEST_F(SearchFixture, asksAreScoredOffTheMainThreadAndOnlyTheLatestIsAnswered) {
    const std::vector<Meeting> list = storeThreeMeetings();
    SerialQueue scorer("search-test");
    makeService(test::diskFiles(), &scorer);
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    const MeetingList shown = meetings.get();

    std::atomic<bool> held = true;
    hold(scorer, held);
    service->ask(shown, "launch");
    service->ask(shown, "review");
    loop.runUntilIdle();
    EXPECT_TRUE(service->scoring());
    EXPECT_EQ(service->answers().get(), 0);
    EXPECT_EQ(service->remembered(shown, "review"), nullptr);

    held = false;
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    loop.runUntilIdle();
    EXPECT_EQ(service->answers().get(), 1);
    EXPECT_EQ(service->remembered(shown, "launch"), nullptr);
    const std::vector<MeetingSearchResult>* answer = service->remembered(shown, "review");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(*answer, MeetingSearch::results(shown, "review", FolderDirectory{})) << "as every meeting scored here";
    EXPECT_EQ(titlesOf(*answer), (std::vector<std::string>{"Budget review", "Team lunch"}));

    // A change of the meetings meanwhile leaves the answer unremembered: it was for the old ones.
    service->ask(shown, "lunch");
    store({list[0], list[1]});
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    EXPECT_EQ(service->remembered(shown, "lunch"), nullptr);
}

// A meeting edited in a way its old document cannot tell (same time, same sizes, another word)
// is a new object: the worker prepares it again rather than score the words it no longer has.
TEST_F(SearchFixture, anEditedMeetingIsNeverScoredFromItsOldDocument) {
    storeThreeMeetings();
    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    ASSERT_TRUE(loop.runUntil([&] { return service->preparedMeetings() == 3; }, searchTimeout));
    std::vector<Meeting> list(meetings.get().begin(), meetings.get().end());
    ASSERT_EQ(list[2].roughNotes, "review the launch");
    list[2].roughNotes = "review the budget";
    const MeetingList shown = MeetingList::of(list);

    service->ask(shown, "launch");
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    const std::vector<MeetingSearchResult>* answer = service->remembered(shown, "launch");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(titlesOf(*answer), std::vector<std::string>{"Launch plan"});
    EXPECT_EQ(*answer, MeetingSearch::results(shown, "launch", FolderDirectory{})) << "as every meeting scored";
}

// The desktop search's questions are scored on the scorer's thread as well, apart from the
// search field's asks: while that thread is held, the main loop turns and nothing is answered. A
// question whose stop was requested meanwhile is answered with nothing; a blank one at once.
TEST_F(SearchFixture, theDesktopSearchsQuestionsAreScoredOffTheMainThread) {
    const std::vector<Meeting> list = storeThreeMeetings();
    SerialQueue scorer("search-test");
    makeService(test::diskFiles(), &scorer);
    const MeetingList shown = meetings.get();
    std::atomic<bool> held = true;
    hold(scorer, held);
    std::optional<std::vector<UUID>> stoppedAnswer;
    std::optional<std::vector<UUID>> answer;
    std::stop_source older;
    service->rankedIDs(shown, "launch", older.get_token(),
                       [&](std::vector<UUID> ids) { stoppedAnswer = std::move(ids); });
    service->rankedIDs(shown, "review", {}, [&](std::vector<UUID> ids) { answer = std::move(ids); });
    service->ask(shown, "lunch");
    older.request_stop();
    loop.runUntilIdle();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(stoppedAnswer);

    held = false;
    ASSERT_TRUE(loop.runUntil([&] { return answer && stoppedAnswer && !service->scoring(); }, searchTimeout));
    std::vector<const Meeting*> all;
    for (const Meeting& meeting : shown) all.push_back(&meeting);
    EXPECT_EQ(*answer, MeetingSearch::rankedIDs(all, "review", FolderDirectory{}, nullptr));
    EXPECT_EQ(*answer, (std::vector<UUID>{list[0].id, list[2].id}));
    EXPECT_EQ(*stoppedAnswer, std::vector<UUID>{});
    EXPECT_NE(service->remembered(shown, "lunch"), nullptr) << "the search field's ask is answered too";

    bool blankAnswered = false;
    service->rankedIDs(shown, "  ", {}, [&](std::vector<UUID> ids) { blankAnswered = ids.empty(); });
    EXPECT_TRUE(blankAnswered);
}

// The list and the window's search match ask the same question at each keystroke: the second
// ask waits for the first one's answer rather than scoring the library again, while an ask of
// other text, or of the same text after the meetings changed, is scored anew.
TEST_F(SearchFixture, theSameQuestionAskedWhileItIsScoredIsAnsweredOnce) {
    store({savedMeeting("Budget review", 1), savedMeeting("Launch plan", 2)});
    SerialQueue scorer("search-test");
    makeService(test::diskFiles(), &scorer);
    const MeetingList shown = meetings.get();
    std::atomic<bool> held = true;
    hold(scorer, held);
    service->ask(shown, "budget");
    service->ask(shown, "budget");
    EXPECT_EQ(folderReads, 1) << "the library was gathered for scoring twice";
    held = false;
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    EXPECT_EQ(service->answers().get(), 1);
    ASSERT_NE(service->remembered(shown, "budget"), nullptr);
    EXPECT_EQ(titlesOf(*service->remembered(shown, "budget")), std::vector<std::string>{"Budget review"});

    service->ask(shown, "launch");
    service->ask(shown, "launch plan");
    EXPECT_EQ(folderReads, 3);
    store({savedMeeting("Budget review", 1)});
    service->ask(meetings.get(), "launch plan");
    EXPECT_EQ(folderReads, 4);
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    EXPECT_EQ(service->answers().get(), 2);
    EXPECT_EQ(service->remembered(shown, "launch plan"), nullptr);
    ASSERT_NE(service->remembered(meetings.get(), "launch plan"), nullptr);
    EXPECT_TRUE(service->remembered(meetings.get(), "launch plan")->empty());
    service.reset();  // before its scorer
}

TEST_F(SearchFixture, anUnopenableIndexFailsAndALaterSyncRecovers) {
    const Meeting review = savedMeeting("Budget review", 1);
    store({review});
    writeFile(library / "local", "not a folder");
    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::failed);
    EXPECT_FALSE(service->status().get().message.empty());
    EXPECT_EQ(titlesOf(service->results(meetings.get(), "budget")), std::vector<std::string>{"Budget review"});

    std::filesystem::remove(library / "local");
    store({review, savedMeeting("Budget plan", 2)});
    loop.advance(LibrarySearchService::debounceSeconds);
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    EXPECT_EQ(service->status().get().meetings, 2);
}

TEST_F(SearchFixture, aRebuildWhileASyncWaitsRunsAfterItAndReportsItself) {
    const Meeting one = savedMeeting("One", 1);
    Meeting two = savedMeeting("Two", 2);
    store({one, two});
    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    two.modifiedAt = Timestamp(3);
    store({one, two});
    EXPECT_EQ(loop.pendingTimers(), 1u);
    TaskScope scope(loop);
    std::optional<LibrarySearchService::SyncResult> rebuilt;
    scope.spawn(storeResult(service->rebuild(), rebuilt));
    ASSERT_TRUE(loop.runUntil([&] { return rebuilt.has_value(); }, searchTimeout));
    ASSERT_TRUE(rebuilt->has_value());
    EXPECT_EQ((*rebuilt)->added, 2);
    const std::int64_t afterRebuild = service->revision();
    loop.advance(LibrarySearchService::debounceSeconds);
    waitForRevision(afterRebuild + 1);
    EXPECT_EQ(service->status().get().kind, LibrarySearchService::Status::Kind::ready);
}

// Destroying the service while it indexes a large library (as a quit does) stops the sync
// after the meeting at hand instead of waiting for the rest; the next service's sync indexes
// every meeting.
TEST_F(SearchFixture, destroyingTheServiceStopsItsSyncAndTheNextSyncCompletesTheIndex) {
    constexpr int total = 400;
    std::vector<Meeting> list;
    for (int i = 0; i < total; ++i) list.push_back(savedMeeting("Meeting " + std::to_string(i), i + 1));
    store(std::move(list));
    // The worker waits at the fifth meeting it reads until the test is about to destroy the
    // service, so that the sync is under way then.
    HookedFileSystem hooked(test::diskFiles());
    std::promise<void> reach;
    std::future<void> reached = reach.get_future();
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> reads = 0;
    hooked.afterOpenForReading = [&](const std::filesystem::path& path) {
        if (path.filename() != "meeting.json" || ++reads != 5) return;
        reach.set_value();
        released.wait();
    };
    makeService(hooked);
    service->start();
    loop.runUntilIdle();
    // Waited for on this thread: the worker posts nothing to the loop on its way there.
    ASSERT_EQ(reached.wait_for(std::chrono::duration<double>(searchTimeout)), std::future_status::ready);
    release.set_value();
    service.reset();
    EXPECT_LT(reads.load(), total) << "the sync went on through the library";

    LibraryIndex::Result<std::unique_ptr<LibraryIndex>> index =
        LibraryIndex::open(LibraryReader(library.path(), 0, 0, test::diskFiles()), std::nullopt, false);
    ASSERT_TRUE(index) << index.error().message();
    LibraryIndex::Result<std::int64_t> indexed = (*index)->meetingCount();
    ASSERT_TRUE(indexed);
    EXPECT_LT(*indexed, total);

    makeService();
    service->start();
    waitForStatus(LibrarySearchService::Status::Kind::ready);
    EXPECT_EQ(service->status().get().meetings, total);
}

// The excerpts of transcript lines call the own microphone by the user's name as it is at each
// search: an answer cut under another name is not given again.
TEST_F(SearchFixture, transcriptExcerptsCallTheMicrophoneByTheUsersCurrentName) {
    Meeting meeting = savedMeeting("Weekly", 10);
    meeting.generatedTranscript = "[00:12 Mic] Our budget first.";
    store({meeting});
    std::optional<std::string> name = "Ana";
    service = std::make_unique<LibrarySearchService>(
        loop, library.path(), test::diskFiles(), meetings, [] { return FolderDirectory{}; }, nullptr,
        [&] { return name; });
    const MeetingList shown = meetings.get();
    const auto excerpts = [](const std::vector<MeetingSearchResult>& results) {
        std::vector<std::string> texts;
        for (const MeetingSearchResult& result : results) texts.push_back(result.excerpt);
        return texts;
    };
    EXPECT_EQ(excerpts(service->results(shown, "budget")), std::vector<std::string>{"[00:12 Ana] Our budget first."});
    name = std::nullopt;
    EXPECT_EQ(service->remembered(shown, "budget"), nullptr);
    EXPECT_EQ(excerpts(service->results(shown, "budget")), std::vector<std::string>{"[00:12 You] Our budget first."});
    name = "Bo";
    service->ask(shown, "budget");
    ASSERT_TRUE(loop.runUntil([&] { return !service->scoring(); }, searchTimeout));
    ASSERT_NE(service->remembered(shown, "budget"), nullptr);
    EXPECT_EQ(excerpts(*service->remembered(shown, "budget")),
              std::vector<std::string>{"[00:12 Bo] Our budget first."});
}

}  // namespace
}  // namespace nolt::test
