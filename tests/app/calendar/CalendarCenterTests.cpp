// The calendar center over a scripted source, on virtual time, with its settings file in a
// scratch library: connecting, refreshing with its back-off, choosing calendars, disconnecting.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/calendar/CalendarAccountRows.h"
#include "app/calendar/CalendarCenter.h"
#include "app/calendar/CalendarCenterProduction.h"
#include "app/calendar/CalendarTokenStore.h"
#include "app/capture/MemoryDefaults.h"
#include "core/async/ThreadPool.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FakeWindowRaiser.h"
#include "support/platform/FakeDesktop.h"
#include "support/platform/MemoryKeyStore.h"
#include "support/platform/OfflineHTTPTransport.h"
#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "../../support/TestSupport.h"
#include "../../support/app/StoreServices.h"
#include "../../support/FinishTask.h"

namespace nolt::test {
namespace {

// A provider that answers from public fields, which a test sets between calls. Its counters and
// the discarded list record what the center asked of it.
class ScriptedSource final : public CalendarProvider {
public:
    explicit ScriptedSource(CalendarProviderKind kind = CalendarProviderKind::localCalendar) : kind_(std::move(kind)) {}

    // Only work is selected by default. The source may still return events of birthdays, and it is
    // the center that has to leave them out. The id is the key under which the tests find the
    // account's problems, reconnect mark and discarded tokens.
    CalendarResult<CalendarConnection> connection =
        CalendarConnection{.id = "eventKit:mac",
                           .label = "Calendars on this computer",
                           .calendars = {{.id = "work", .name = "work", .selectedByDefault = true},
                                         {.id = "birthdays", .name = "birthdays", .selectedByDefault = false}}};
    CalendarResult<std::vector<CalendarEvent>> fetched = std::vector<CalendarEvent>{};
    // No test changes this, so a request for the calendar list fails as offline throughout, while
    // connections and fetches follow their own fields.
    CalendarResult<std::vector<CalendarInfo>> listed = std::unexpected(CalendarError::of(CalendarError::Kind::offline));
    // Seconds each connection and fetch waits.
    double delay = 0;
    // Raised when a fetch begins, before its delay, so one still in flight is already counted and
    // a failing one counts too.
    int fetches = 0;
    int disconnects = 0;
    std::vector<std::string> discarded;

    CalendarProviderKind kind() const override { return kind_; }
    std::optional<std::string> unavailableReason() const override { return std::nullopt; }
    Task<CalendarResult<CalendarConnection>> connect() override {
        // Without a delay the answer needs no timer, and running the loop until idle is enough.
        // With one, the test has to advance the loop's clock past it.
        if (delay > 0) {
            co_await sleepFor(delay);
        }
        co_return connection;
    }
    Task<CalendarResult<std::vector<CalendarInfo>>> calendars(CalendarAccountRecord) override { co_return listed; }
    Task<CalendarResult<std::vector<CalendarEvent>>> events(CalendarAccountRecord, Timestamp, Timestamp) override {
        ++fetches;
        if (delay > 0) {
            co_await sleepFor(delay);
        }
        // Read after the wait, so a change made while the fetch was waiting is what it answers
        // with.
        co_return fetched;
    }
    Task<void> disconnect(CalendarAccountRecord) override {
        ++disconnects;
        // Makes the function a coroutine, which is how it comes to return a finished task.
        co_return;
    }
    void discardTokens(std::string_view id) override { discarded.emplace_back(id); }

private:
    CalendarProviderKind kind_;
};

// The fixture is also the usage counter the center reports to. The center is declared after the
// loop, the files, the log and the window raiser, so it is destroyed before them.
class CalendarCenterTest : public ::testing::Test, public UsageCounter {
public:
    ManualLoop loop;
    TemporaryDirectory library;
    PosixFileSystem files;
    LineMirror mirror;
    // The log takes its time from the loop's virtual clock and writes to the mirror, where
    // logged() reads the lines back.
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    // Owned by the current center, so it dangles once that center is gone. make() points it at a
    // new source with the default answers, and whatever was scripted on the old one is lost.
    ScriptedSource* source = nullptr;
    FakeWindowRaiser raiser;
    std::unique_ptr<CalendarCenter> center;
    // The usage report's connection outcomes.
    std::vector<std::string> outcomes;
    Link<UsageCounter> usage{UsageCounter::standIn()};

    CalendarCenterTest() {
        usage.set(*this);
        make();
    }

    // Kept as engine and outcome with a space between, for example "apple success".
    void record(const UsageMetricEvent& event) override {
        outcomes.push_back(std::string(event.engine) + " " + std::string(event.outcome));
    }

    // Acts as a restart of the app: a new center and a new source over the same library folder,
    // loop and log. What the new center knows of earlier accounts can come only from the settings
    // file.
    void make() {
        auto scripted = std::make_unique<ScriptedSource>();
        // Taken before the move below, after which the unique pointer no longer holds the source.
        source = scripted.get();
        std::vector<std::unique_ptr<CalendarProvider>> providers;
        providers.push_back(std::move(scripted));
        // Destroys the old center before the new one is built. Assignment alone would build the
        // new one first, and two centers would for a moment share the library and the loop.
        center.reset();
        center = std::make_unique<CalendarCenter>(CalendarCenter::Services{.loop = loop,
                                                                           .files = files,
                                                                           .log = log,
                                                                           .libraryRoot = library.path(),
                                                                           .zone = [] { return TimeZone::utc(); },
                                                                           .usage = usage,
                                                                           .window = raiser},
                                                  std::move(providers));
    }

    // Lasts 1800 s and starts startsIn seconds after the clock's present time, so the same
    // arguments give another start once the clock has moved. It has no conference link.
    CalendarEvent event(std::string id, std::string calendar, double startsIn) const {
        const Timestamp now = loop.clock().now();
        return {.id = std::move(id),
                .provider = CalendarProviderKind::localCalendar,
                .accountID = "eventKit:mac",
                .calendarID = std::move(calendar),
                .title = "Design review",
                .start = now + startsIn,
                .end = now + startsIn + 1800};
    }
    // A reference into the center, so comparing before and after needs a copy, as the test of
    // covering events takes.
    const CalendarCenter::State& state() const { return center->state.get(); }
    // Keeps the order in which the center holds the events, so comparing the ids checks the
    // sorting too.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const CalendarEvent& e : state().events) out.push_back(e.id);
        return out;
    }
    // Returns the lines of one event since the test began, across restarts of the center, as the
    // mirror is not emptied. The flush brings waiting lines to the mirror first, and the closing
    // quote in the search keeps a longer event name with the same start from matching.
    std::vector<std::string> logged(std::string_view event) {
        log.flush();
        std::vector<std::string> found;
        for (const std::string& line : mirror.lines())
            if (line.find("\"event\":\"" + std::string(event) + "\"") != std::string::npos) found.push_back(line);
        return found;
    }
    // With no delay scripted, both the connection and the fetch that follows it are finished on
    // return. With a delay, they have only begun.
    void connect() {
        center->connect(CalendarProviderKind::localCalendar);
        loop.runUntilIdle();
    }
    void refresh() {
        center->requestRefresh();
        loop.runUntilIdle();
    }
};

TEST_F(CalendarCenterTest, ConnectingRecordsTheAccountWithItsDefaultCalendarsSavesAndFetches) {
    // The midnight after the loop's reference time is 86,400 s away; both events are today.
    source->fetched = std::vector<CalendarEvent>{event("a", "work", 3600), event("b", "birthdays", 600)};
    connect();
    ASSERT_EQ(state().settings.accounts.size(), 1u);
    const CalendarAccountRecord& account = state().settings.accounts[0];
    EXPECT_EQ(account.label, "Calendars on this computer");
    EXPECT_EQ(account.selectedCalendarIDs, std::vector<std::string>{"work"});
    // Event b starts sooner, but its calendar birthdays is not selected by default, so a alone
    // remains.
    EXPECT_EQ(ids(), std::vector<std::string>{"a"});
    EXPECT_FALSE(state().connecting);
    EXPECT_TRUE(center->overview.get().hasAccounts);
    ASSERT_EQ(center->overview.get().upcoming.size(), 1u);
    EXPECT_EQ(logged("calendar.connect.finished").size(), 1u);
    EXPECT_EQ(outcomes, std::vector<std::string>{"apple success"});

    // A new center reads the account back from the settings file.
    make();
    // The loop has not run since make(), so the account must have been read while the center was
    // being constructed.
    ASSERT_EQ(state().settings.accounts.size(), 1u);
    EXPECT_EQ(state().settings.accounts[0].selectedCalendarIDs, std::vector<std::string>{"work"});
}

TEST_F(CalendarCenterTest, AnUnreachableSourceKeepsTheLastEventsAndIsFetchedAgainWithAGrowingDelay) {
    source->fetched = std::vector<CalendarEvent>{event("a", "work", 3600)};
    connect();
    // After a successful fetch the next one is due in 600 s.
    ASSERT_EQ(center->nextRefresh(), loop.clock().now() + 600);
    source->fetched = std::unexpected(CalendarError::of(CalendarError::Kind::offline));
    std::vector<double> delays;
    // The clock stands still here, so each refresh asked for by hand adds one failure and the
    // difference is exactly the new delay. It doubles from 30 to 480; the next doubling would be
    // 960 and is held at 600.
    for (int run = 0; run < 7; ++run) {
        refresh();
        delays.push_back(*center->nextRefresh() - loop.clock().now());
    }
    EXPECT_EQ(delays, (std::vector<double>{30, 60, 120, 240, 480, 600, 600}));
    EXPECT_EQ(ids(), std::vector<std::string>{"a"});
    EXPECT_EQ(state().problems.at("eventKit:mac"),
              "Nolt couldn't reach the calendar service. Your computer may be offline.");
    EXPECT_EQ(center->staleAccounts(), std::set<std::string>{"eventKit:mac"});
    EXPECT_EQ(logged("calendar.fetch.failed").size(), 7u);

    source->fetched = std::vector<CalendarEvent>{event("b", "work", 60)};
    refresh();
    // One success ends the back-off: the delay is the usual 600 s again, the problem is gone and
    // the new events replace the kept ones.
    EXPECT_EQ(*center->nextRefresh() - loop.clock().now(), 600);
    EXPECT_TRUE(state().problems.empty());
    EXPECT_EQ(ids(), std::vector<std::string>{"b"});
}

// Adds a star to the id of an event whose title is not the one event() gives, so that a list of
// ids also shows which version of an event was returned.
std::vector<std::string> idsOf(const std::vector<CalendarEvent>& events) {
    std::vector<std::string> out;
    for (const CalendarEvent& e : events) out.push_back(e.id + (e.title == "Design review" ? "" : "*"));
    return out;
}

TEST_F(CalendarCenterTest, EventsCoveringAnIntervalAskAfreshAndKeepWhatIsHeldOutsideIt) {
    const Timestamp now = loop.clock().now();
    // Both ends are seconds after the start of the test. finishTask runs the loop until the lookup
    // has its answer.
    auto covering = [&](double from, double to) {
        return finishTask(loop, center->eventsCovering(now + from, now + to));
    };
    // With no account there is nothing to ask, so the answer is empty and no lookup is logged.
    EXPECT_TRUE(covering(0, 86'400).empty());
    EXPECT_TRUE(logged("calendar.lookup.finished").empty());

    // Held: one ending exactly where the interval starts, one inside it, one after it, and
    // one the fetch returns again.
    source->fetched = std::vector<CalendarEvent>{event("edge", "work", 1'200), event("gone", "work", 4'000),
                                                 event("later", "work", 80'000), event("same", "work", 3'600),
                                                 event("hidden", "birthdays", 3'500)};
    connect();
    const CalendarCenter::State before = state();
    // Sorted by start: 1200, 3600, 4000 and 80000. The event named hidden is in birthdays, which
    // is not selected.
    ASSERT_EQ(ids(), (std::vector<std::string>{"edge", "same", "gone", "later"}));

    CalendarEvent changed = event("same", "work", 3'600);
    changed.title = "Design review, moved room";
    source->fetched =
        std::vector<CalendarEvent>{event("new", "work", 3'000), changed, event("unchosen", "birthdays", 3'100)};
    const std::vector<CalendarEvent> found = covering(3'000, 7'200);
    // The interval runs from 3000 to 7200. Event edge ends at 1200 + 1800 = 3000, which counts as
    // outside, so it is kept, as is later at 80000. Inside, the fetch decides: new appears, same
    // comes back with its new title, and gone is dropped because the source no longer lists it.
    // Event unchosen belongs to an unselected calendar.
    EXPECT_EQ(idsOf(found), (std::vector<std::string>{"edge", "new", "same*", "later"}));
    const std::vector<std::string> lines = logged("calendar.lookup.finished");
    ASSERT_EQ(lines.size(), 1u);
    // The three events the source returned, including the one in the unselected calendar, and not
    // the four of the combined answer.
    EXPECT_NE(lines[0].find("\"count\":3"), std::string::npos) << lines[0];
    // The log calls this provider calendarFolder, while the usage report calls it apple.
    EXPECT_NE(lines[0].find("\"provider\":\"calendarFolder\""), std::string::npos) << lines[0];
    // Nothing of the center changed.
    EXPECT_EQ(state(), before);

    // An account with nothing chosen contributes nothing, whatever its source answers.
    center->setCalendar("work", false, "eventKit:mac");
    loop.runUntilIdle();
    // The source still returns three events, and the ones held before are gone as well.
    EXPECT_TRUE(covering(3'000, 7'200).empty());
}

TEST_F(CalendarCenterTest, EventsCoveringAnIntervalAnswerFromWhatIsHeldWhenAnAccountFailsOrMustReconnect) {
    const Timestamp now = loop.clock().now();
    // Given out of order on purpose: the answers below must come sorted by start.
    source->fetched = std::vector<CalendarEvent>{event("b", "work", 7'000), event("a", "work", 600)};
    connect();
    source->fetched = std::unexpected(CalendarError::of(CalendarError::Kind::offline));
    EXPECT_EQ(idsOf(finishTask(loop, center->eventsCovering(now, now + 86'400))), (std::vector<std::string>{"a", "b"}));
    const std::vector<std::string> failed = logged("calendar.lookup.failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("\"reason\":\"offline\""), std::string::npos) << failed[0];
    // Unlike a failed refresh, a failed lookup leaves no problem on the account.
    EXPECT_TRUE(state().problems.empty());

    // An account that must sign in again is not asked at all.
    CalendarCenter::State reconnect = state();
    reconnect.needsReconnect.insert("eventKit:mac");
    // The mark is set by hand because a refresh refused for lack of access would also drop the
    // held events, and those are what the answer must come from.
    center->state.set(reconnect);
    const int fetches = source->fetches;
    EXPECT_EQ(idsOf(finishTask(loop, center->eventsCovering(now, now + 86'400))), (std::vector<std::string>{"a", "b"}));
    // Neither a new fetch nor a second failure in the log: the account was passed over.
    EXPECT_EQ(source->fetches, fetches);
    EXPECT_EQ(logged("calendar.lookup.failed").size(), 1u);
}

TEST_F(CalendarCenterTest, ADamagedSettingsFileIsSetAsideAtStartKeepingWhatItHeld) {
    connect();
    const std::filesystem::path file = library.path() / "local" / "calendar-settings.json";
    std::string text = readFile(file);
    // Finds the bracket that opens the list of accounts, so that the damage can be put right
    // behind it.
    const std::size_t list = text.find('[', text.find("\"accounts\""));
    ASSERT_NE(list, std::string::npos) << text;
    struct Case {
        std::string name;
        std::string damaged;
        std::size_t kept;
    };
    // The first case puts an account with a number for its id in front of the real one, which must
    // survive. The second breaks off inside the list, so nothing can be read.
    const std::vector<Case> cases = {
        {"an unreadable account beside a readable one",
         text.substr(0, list + 1) + "{\"id\": 7}, " + text.substr(list + 1), 1},
        {"no JSON at all", "{\"accounts\": [", 0},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        // Clears away the files set aside by the case before, since each case expects to find
        // exactly one.
        std::filesystem::remove_all(library.path() / "local");
        std::filesystem::create_directories(library.path() / "local");
        writeFile(file, damage.damaged);
        make();
        // Damage that could be set aside does not count as a failed read.
        EXPECT_FALSE(center->settingsReadFailed());
        EXPECT_EQ(state().settings.accounts.size(), damage.kept);
        // The damaged bytes are kept aside and the file now holds what could be read.
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(library.path() / "local")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("calendar-settings.damaged-", 0) == 0) aside.push_back(name);
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(library.path() / "local" / aside[0]), damage.damaged);
        // A second start reads the rewritten file and must find the same accounts in it.
        make();
        EXPECT_EQ(state().settings.accounts.size(), damage.kept);
        EXPECT_FALSE(center->settingsReadFailed());
    }
}

TEST_F(CalendarCenterTest, TheSignInsOfTheAccountsADamagedFileLostAreSweptAtStart) {
    connect();
    const std::filesystem::path file = library.path() / "local" / "calendar-settings.json";
    const std::string text = readFile(file);
    const std::size_t list = text.find('[', text.find("\"accounts\""));
    ASSERT_NE(list, std::string::npos) << text;
    // A file cut short: none of its accounts can be read, so no sign-in has an account left.
    writeFile(file, text.substr(0, list + 1));
    // Lets go of the old center before another is built over the same library; the source pointer
    // is invalid from here on.
    center.reset();
    MemoryKeyStore keys;
    // One sign-in belongs to the account the file held before it was cut, the other to an account
    // that was never in it. With no readable account left, both must go.
    keys.items[{CalendarTokenStore::service(), "eventKit:mac"}] = "kept";
    keys.items[{CalendarTokenStore::service(), "google:lost@example.com"}] = "orphaned";
    ThreadPool workers(1, "test.calendar");
    MemoryDefaults defaults;
    OfflineHTTPTransport http;
    FreedesktopTrash trash(files, library.path() / "Trash", ::getuid());
    FakeDesktop desktop(trash);
    FakeFileQuestions panels;
    center = makeProductionCalendarCenter(
        {.loop = loop, .files = files, .log = log, .libraryRoot = library.path(), .usage = usage, .window = raiser},
        {.workers = workers, .files = files, .defaults = defaults, .panels = panels},
        {.http = http, .keys = keys, .desktop = desktop, .variable = [](const char*) -> const char* {
             // The center sees no environment variables, so those of the machine running the test
             // cannot change the outcome.
             return nullptr;
         }});
    // The clean-up of the key store is finished by the time the loop is idle.
    loop.runUntilIdle();
    EXPECT_TRUE(state().settings.accounts.empty());
    EXPECT_TRUE(keys.items.empty());
    // The key store, the thread pool, the desktop and the others are local to this test and die
    // before the fixture's members do, so the center that uses them has to go first.
    center.reset();
}

TEST_F(CalendarCenterTest, AFolderThatCannotBeReadDropsItsEventsAndAsksToConnectAgain) {
    source->fetched = std::vector<CalendarEvent>{event("a", "work", 3600)};
    connect();
    source->fetched = std::unexpected(CalendarError::of(CalendarError::Kind::accessNotGranted));
    refresh();
    // Lost access is handled unlike being offline: the events are dropped instead of kept, and the
    // account is marked for reconnecting instead of being stale. Its row therefore offers to
    // connect again and not to try again.
    EXPECT_TRUE(state().events.empty());
    EXPECT_TRUE(state().needsReconnect.contains("eventKit:mac"));
    EXPECT_TRUE(center->staleAccounts().empty());
    const std::vector<CalendarAccountRow> rows = CalendarAccountRows::accounts(*center);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].reconnect);
    EXPECT_FALSE(rows[0].tryAgain);
    EXPECT_EQ(rows[0].problem, CalendarError::of(CalendarError::Kind::accessNotGranted).description());
}

TEST_F(CalendarCenterTest, ARefreshAskedForWhileOneRunsIsFollowedByExactlyOneMore) {
    connect();
    const int before = source->fetches;
    // Keeps the first fetch in flight while the next requests arrive.
    source->delay = 5;
    center->requestRefresh();
    loop.runUntilIdle();
    ASSERT_TRUE(state().refreshing);
    for (int call = 0; call < 3; ++call) center->requestRefresh();
    loop.runUntilIdle();
    // The running fetch ends after 5 s and the one that follows it after 10, so 20 s would also
    // bring to light a third.
    loop.advance(20);
    EXPECT_EQ(source->fetches - before, 2);
    EXPECT_FALSE(state().refreshing);
}

TEST_F(CalendarCenterTest, CancellingAConnectionAddsNothingAndDropsWhatItStored) {
    source->delay = 30;
    center->connect(CalendarProviderKind::localCalendar);
    // Brings the connection as far as its 30 s wait.
    loop.runUntilIdle();
    center->connect(CalendarProviderKind::localCalendar);  // ignored while one runs
    ASSERT_TRUE(state().connecting);
    center->cancelConnect();
    EXPECT_FALSE(state().connecting);
    // Goes well past the 30 s, so that an answer arriving after the cancel would have shown its
    // effect.
    loop.advance(60);
    EXPECT_TRUE(state().settings.accounts.empty());
    EXPECT_FALSE(state().notice);
    // The center can know this id only from the source's answer, so the cancelled connection did
    // produce one, and its tokens were discarded.
    EXPECT_EQ(source->discarded, std::vector<std::string>{"eventKit:mac"});
    EXPECT_EQ(logged("calendar.connect.cancelled").size(), 1u);
    // The second call to connect() started nothing, so there is one line.
    EXPECT_EQ(logged("calendar.connect.started").size(), 1u);
    EXPECT_EQ(outcomes, std::vector<std::string>{"apple cancelled"});
}

TEST_F(CalendarCenterTest, AFailedConnectionShowsItsSentence) {
    source->connection = std::unexpected(CalendarError::of(CalendarError::Kind::accessNotGranted));
    connect();
    EXPECT_EQ(state().notice, CalendarError::of(CalendarError::Kind::accessNotGranted).description());
    EXPECT_FALSE(state().connecting);
    source->connection = std::unexpected(CalendarError::of(CalendarError::Kind::cancelled));
    connect();
    // A cancel reported by the source is no failure: it clears the notice, leaves the count of
    // failed connections at one and is counted as cancelled in the usage report.
    EXPECT_FALSE(state().notice);
    EXPECT_EQ(logged("calendar.connect.failed").size(), 1u);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"apple failure", "apple cancelled"}));
}

TEST_F(CalendarCenterTest, UncheckingACalendarRemovesItsEventsAtOnceAndDisconnectingForgetsTheAccount) {
    // With both calendars selected, both events are shown, sorted by start: b at 600 and then a at
    // 3600.
    source->connection->calendars[1].selectedByDefault = true;
    source->fetched = std::vector<CalendarEvent>{event("a", "work", 3600), event("b", "birthdays", 600)};
    connect();
    ASSERT_EQ(ids(), (std::vector<std::string>{"b", "a"}));
    center->setCalendar("work", false, "eventKit:mac");
    // Checked without running the loop: the events go within the call itself and do not wait for a
    // fetch.
    EXPECT_EQ(ids(), std::vector<std::string>{"b"});
    EXPECT_EQ(state().settings.accounts[0].selectedCalendarIDs, std::vector<std::string>{"birthdays"});
    // The selection keeps the calendars' order, whatever order they were chosen in.
    center->setCalendar("work", true, "eventKit:mac");
    EXPECT_EQ(state().settings.accounts[0].selectedCalendarIDs, (std::vector<std::string>{"work", "birthdays"}));
    loop.runUntilIdle();

    center->disconnect("eventKit:mac");
    loop.runUntilIdle();
    EXPECT_TRUE(state().settings.accounts.empty());
    EXPECT_TRUE(state().events.empty());
    EXPECT_FALSE(center->overview.get().hasAccounts);
    EXPECT_EQ(source->disconnects, 1);
    // A new center shows that the account was removed from the settings file too, and not just
    // from memory.
    make();
    EXPECT_TRUE(state().settings.accounts.empty());
}

TEST_F(CalendarCenterTest, AnAccountWhoseSourceIsNotHereSaysSoInsteadOfAnOldProblem) {
    std::filesystem::create_directories(library / "local");
    // A saved account of a provider the fixture does not supply: make() passes in the local
    // calendar source alone.
    writeFile(library / "local" / "calendar-settings.json",
              R"({"accounts": [{"calendars": [], "connectedAt": 0, "id": "google:ana@example.com", "label": "Ana",)"
              R"( "provider": "google", "selectedCalendarIDs": []}], "schemaVersion": 1})");
    make();
    refresh();
    EXPECT_EQ(state().problems.at("google:ana@example.com"),
              "This version of Nolt can't read Google Calendar accounts.");
    // Not stale, although it has a problem, since trying again could not help an account without a
    // source.
    EXPECT_TRUE(center->staleAccounts().empty());
    const std::vector<CalendarAccountRow> rows = CalendarAccountRows::accounts(*center);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].reconnect);
    EXPECT_EQ(rows[0].subtitle, "Google Calendar · 0 of 0 calendars");
}

TEST_F(CalendarCenterTest, ASaveThatFailsIsLoggedAndTheChangeKeptInMemory) {
    // A plain file of this name keeps the folder from being created, so saving the settings fails.
    writeFile(library / "local", "a file where the folder goes");
    connect();
    EXPECT_EQ(state().settings.accounts.size(), 1u);
    const std::vector<std::string> failures = logged("save.failed");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("\"kind\":\"calendar\""), std::string::npos);
    // The system's own error: its domain with its number, as every failed save is logged.
    EXPECT_NE(failures[0].find("\"errorDomain\":\"generic\""), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("\"errorCode\":"), std::string::npos) << failures[0];
}

// --- Reminders -------------------------------------------------------------------------------------

class CalendarRemindersTest : public CalendarCenterTest, public CalendarNudgeDelivery {
public:
    // What the center asked to be shown, in order, as the kind of reminder and the event's id.
    std::vector<std::string> delivered;
    std::optional<MeetingEndCandidate> candidate;
    bool recording = false;
    // Times below are seconds after it; each case of a table moves it to the clock's now.
    Timestamp origin = loop.clock().now();

    CalendarRemindersTest() { hook(); }

    // Has to follow each make(), because a new center does not yet know where to deliver.
    void hook() { center->delivery.set(*this); }
    bool isRecording() const override { return recording; }
    void deliverNudge(const CalendarEvent& e) override { delivered.push_back("start " + e.id); }
    void deliverFollowUp(const CalendarEvent& e) override { delivered.push_back("follow-up " + e.id); }
    std::optional<MeetingEndCandidate> endCandidate() const override { return candidate; }
    void deliverEndNudge(const MeetingEndCandidate&) override { delivered.push_back("end"); }
    // A fresh library and center whose clock origin is now.
    void restart() {
        // Removes the saved accounts and remembered reminders, so that the new center starts with
        // neither.
        std::filesystem::remove_all(library / "local");
        // The virtual clock only moves forward, so the cases of a table cannot share an origin.
        origin = loop.clock().now();
        make();
        hook();
        delivered.clear();
    }
    // A video meeting from `startsAt` to 1800 s later.
    CalendarEvent video(std::string id, double startsAt, std::string calendar = "work") const {
        // Counted from origin and not from the present time as in event(), so the same arguments
        // describe the same meeting wherever the clock stands.
        CalendarEvent made{.id = std::move(id),
                           .provider = CalendarProviderKind::localCalendar,
                           .accountID = "eventKit:mac",
                           .calendarID = std::move(calendar),
                           .title = "Launch review",
                           .start = origin + startsAt,
                           .end = origin + startsAt + 1800};
        // Without such a link a meeting is not covered at its start, as the event named plain
        // shows further down.
        made.conference = ConferenceLink{.url = "https://zoom.us/j/1", .kind = ConferenceLink::Kind::zoom};
        return made;
    }
    void connectWith(std::vector<CalendarEvent> events) {
        // Selects birthdays as well, so that a copy of a meeting in the second calendar reaches
        // the center.
        source->connection->calendars[1].selectedByDefault = true;
        source->fetched = std::move(events);
        connect();
    }
    // Moves the clock to a time counted from origin and checks once by hand. The times given
    // within a test must therefore not go back.
    void checkAt(double at) {
        loop.advance(origin + at - loop.clock().now());
        center->checkNudges();
    }
    std::vector<std::string> checksAt(const std::vector<double>& times) {
        for (double at : times) checkAt(at);
        // Hands over the reminders and empties the list, so that the next call returns only its
        // own.
        return std::exchange(delivered, {});
    }
};

TEST_F(CalendarRemindersTest, AStartIsAnnouncedOnceInsideItsWindowAndFollowedUpOnce) {
    struct Case {
        const char* name;
        std::vector<double> checks;
        std::vector<std::string> expected;
    };
    // The meeting starts at 1000 and is in two calendars.
    const std::vector<Case> cases{
        {"61 s before the start, nothing", {939}, {}},
        {"from 60 s before to 180 s after, once", {940, 1000, 1180}, {"start a"}},
        {"opened past the window: only the follow-up, from start + 300", {1181, 1299, 1300, 1400}, {"follow-up a"}},
        {"announced before the start: the follow-up at start + 300",
         {1000, 1299, 1300, 1301},
         {"start a", "follow-up a"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        restart();
        // The same meeting under two ids in two calendars must give a single reminder, under the
        // id a.
        connectWith({video("a", 1000), video("a-copy", 1000, "birthdays")});
        EXPECT_EQ(checksAt(row.checks), row.expected);
    }
}

TEST_F(CalendarRemindersTest, AnAnnouncedStartIsNotAnnouncedAgainAfterARestartButAChangedMeetingIs) {
    // The meeting starts in 30 s, so its window is already open at 0 and stays open until 210,
    // which takes in the later checks.
    connectWith({video("a", 30)});
    EXPECT_EQ(checksAt({0}), std::vector<std::string>{"start a"});
    make();
    hook();
    refresh();
    EXPECT_EQ(checksAt({10}), std::vector<std::string>{});
    // Same id and same start; the new title is enough for the center to treat it as not yet
    // announced.
    CalendarEvent renamed = video("a", 30);
    renamed.title = "Launch review (moved room)";
    source->fetched = std::vector<CalendarEvent>{renamed};
    refresh();
    EXPECT_EQ(checksAt({20}), std::vector<std::string>{"start a"});
}

TEST_F(CalendarRemindersTest, SnoozingSkippingAndStartingNotesDecideTheFollowUp) {
    struct Case {
        const char* name;
        const char* action;  // done at 1100, after the start reminder at 1000
        std::vector<double> checks;
        std::vector<std::string> expected;
    };
    // All three act at 1100. Snoozing moves the follow-up from 1300 to 1100 + 300 = 1400; the
    // other two take it away, even for checks late in the meeting.
    const std::vector<Case> cases{
        {"snooze: due 300 s after it", "snooze", {1399, 1400}, {"follow-up a"}},
        {"skip: none", "skip", {1300, 1500, 2700}, {}},
        {"notes started: none", "notes", {1300, 1500}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        restart();
        connectWith({video("a", 1000)});
        ASSERT_EQ(checksAt({1000}), std::vector<std::string>{"start a"});
        checkAt(1100);
        const std::string action = row.action;
        const CalendarEvent event = video("a", 1000);
        if (action == "snooze") center->snoozeStartNudge(event.key(), std::nullopt);
        if (action == "skip") center->skipStartNudge(event.key(), std::nullopt);
        if (action == "notes") center->markNotesStarted(event);
        EXPECT_EQ(checksAt(row.checks), row.expected);
        // Skipped or started: covered for the rest of the meeting.
        if (action != "snooze") {
            // At 2700 the usual cover around the start has long ended, while the meeting itself
            // runs until 2800.
            EXPECT_TRUE(center->coversStart(event, origin + 2700));
        }
    }
    // The log spans all three cases, so there is one line for each answer. This has to be checked
    // before the next snooze adds another.
    EXPECT_EQ(logged("calendar.nudge.snoozed").size(), 1u);
    EXPECT_EQ(logged("calendar.nudge.skipped").size(), 1u);
    // Snoozing the follow-up itself plans another.
    restart();
    connectWith({video("a", 1000)});
    // Brings out the start and the follow-up; the returned list is dropped, as earlier cases check
    // it.
    checksAt({1000, 1300});
    // The clock stands at 1300, so the next follow-up is due at 1600.
    center->snoozeStartNudge(video("a", 1000).key(), std::nullopt);
    EXPECT_EQ(checksAt({1599, 1600}), std::vector<std::string>{"follow-up a"});
}

TEST_F(CalendarRemindersTest, ACallIsCoveredAroundTheStartOrWhileAFollowUpIsPending) {
    connectWith({video("a", 1000), event("plain", "work", 1000)});
    const CalendarEvent meeting = video("a", 1000);
    // Cover runs from 60 s before the start to 360 s after it, both ends included. The time is
    // passed in and the clock stays at origin, so nothing has been announced yet.
    const std::vector<std::pair<double, bool>> table{{939, false}, {940, true}, {1360, true}, {1361, false}};
    for (const auto& [at, covered] : table) {
        SCOPED_TRACE(at);
        EXPECT_EQ(center->coversStart(meeting, origin + at), covered);
    }
    EXPECT_FALSE(center->coversStart(event("plain", "work", 1000), origin + 1000));
    // Announced: covered while its follow-up is planned and not shown, not once it was.
    checkAt(1000);
    // One second past the usual cover, so what covers the call is the follow-up planned for 1300.
    EXPECT_TRUE(center->coversStart(meeting, origin + 1361));
    checkAt(1300);
    EXPECT_FALSE(center->coversStart(meeting, origin + 1361));
    // The snooze plans a new follow-up, and the cover returns with it.
    center->snoozeStartNudge(meeting.key(), std::nullopt);
    EXPECT_TRUE(center->coversStart(meeting, origin + 1361));
    // Switched off, nothing is covered.
    center->disconnect("eventKit:mac");
    loop.runUntilIdle();
    EXPECT_FALSE(center->coversStart(meeting, origin + 1000));
}

TEST_F(CalendarRemindersTest, NothingIsAnnouncedWhileRecordingAndAStartStillOpenIsAnnouncedAfter) {
    connectWith({video("a", 1000)});
    recording = true;
    EXPECT_EQ(checksAt({1000, 1100}), std::vector<std::string>{});
    recording = false;
    // At 1150 the window, which closes at 1180, is still open, and the checks made while recording
    // did not use up the reminder.
    EXPECT_EQ(checksAt({1150}), std::vector<std::string>{"start a"});
}

TEST_F(CalendarRemindersTest, TheEndReminderComesOncePerRecordingRunAlsoWithoutAccounts) {
    const UUID meeting = UUID::random();
    // The reminder comes 300 s after the scheduled end: nothing at 899, once at 900 and no repeat
    // at 960. No account is connected in this test.
    candidate = MeetingEndCandidate{.meetingID = meeting, .scheduledEnd = origin + 600, .recordingStarted = origin};
    EXPECT_EQ(checksAt({899, 900, 960}), std::vector<std::string>{"end"});
    // Another start of recording for the same meeting is a new run, with a reminder of its own.
    candidate->recordingStarted = origin + 10;
    EXPECT_EQ(checksAt({1000}), std::vector<std::string>{"end"});
    candidate.reset();
    // A check without a candidate makes the center forget the run, so the same candidate is
    // reminded of again at 1002.
    checkAt(1001);
    candidate =
        MeetingEndCandidate{.meetingID = meeting, .scheduledEnd = origin + 600, .recordingStarted = origin + 10};
    EXPECT_EQ(checksAt({1002}), std::vector<std::string>{"end"});
    EXPECT_EQ(logged("recording.endReminder.shown").size(), 3u);
}

TEST_F(CalendarRemindersTest, AnAnswerFindsTheAnnouncedMeetingAfterARefreshDroppedIt) {
    connectWith({video("a", 1000)});
    checkAt(1000);
    source->fetched = std::vector<CalendarEvent>{};
    refresh();
    ASSERT_TRUE(state().events.empty());
    // The source no longer lists the meeting, so the center must answer from what it kept when it
    // announced the start.
    EXPECT_TRUE(center->nudgedEvent(video("a", 1000).key(), std::nullopt));
    checkAt(2800);
    // The meeting ends at 1000 + 1800 = 2800, and from that very second it is no longer found.
    EXPECT_FALSE(center->nudgedEvent(video("a", 1000).key(), std::nullopt));
    EXPECT_FALSE(center->nudgedEvent("unknown", std::nullopt));
    // Nor does a meeting still listed once it has ended.
    source->fetched = std::vector<CalendarEvent>{video("a", 1000)};
    refresh();
    ASSERT_EQ(state().events.size(), 1u);
    // Offering the event itself as the second argument does not help once the meeting is over.
    EXPECT_FALSE(center->nudgedEvent(video("a", 1000).key(), video("a", 1000)));
}

// Opens announce to the test, which uses it to play the system going to sleep (true) and waking
// (false).
class AnnouncedSleep final : public SleepWatch {
public:
    using SleepWatch::announce;
};

// Notes that it was started and watches nothing; the test calls the inherited becameReachable hook
// to play the network's return.
class ToldNetwork final : public NetworkWatch {
public:
    bool started = false;
    void start() override { started = true; }
    bool watching() const override { return started; }
};

TEST_F(CalendarRemindersTest, TheLoopChecksEvery15SecondsAndAWakeOrTheNetworksReturnRefreshes) {
    AnnouncedSleep sleep;
    ToldNetwork network;
    center->watchSleep(sleep);
    center->watchNetwork(network);
    connectWith({video("a", 100)});
    const int connected = source->fetches;
    sleep.announce(false);
    loop.runUntilIdle();
    EXPECT_EQ(source->fetches, connected) << "nothing before the loop starts";
    center->start();
    // A second start must do no harm: the reminder below still comes once.
    center->start();
    loop.runUntilIdle();
    EXPECT_TRUE(network.started);
    EXPECT_EQ(source->fetches, connected) << "the refresh of the connection is not due again yet";
    // The start window opens at 40: the cycle at 45 announces it, and no cycle refreshes.
    loop.advance(origin + 44 - loop.clock().now());
    // At 44 the window is open, but the last check was at 30 and the next is at 45.
    EXPECT_TRUE(delivered.empty());
    loop.advance(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"start a"});
    EXPECT_EQ(source->fetches, connected);

    // A healthy account: the network's return does nothing, a wake refreshes.
    network.becameReachable();
    loop.runUntilIdle();
    EXPECT_EQ(source->fetches, connected);
    sleep.announce(true);
    sleep.announce(false);
    loop.runUntilIdle();
    // Sleep and wake together cause one refresh, although the next one is not due yet.
    EXPECT_EQ(source->fetches, connected + 1);
    // A stale one: the network's return refreshes at once, with the back-off forgotten.
    source->fetched = std::unexpected(CalendarError::of(CalendarError::Kind::offline));
    refresh();
    refresh();
    // Two failures in a row give 30 and then 60 s.
    ASSERT_EQ(*center->nextRefresh() - loop.clock().now(), 60);
    network.becameReachable();
    loop.runUntilIdle();
    // This refresh fails as well. Had the earlier failures still counted, the delay would now be
    // 120 s.
    EXPECT_EQ(*center->nextRefresh() - loop.clock().now(), 30);
    // The center lets go of the network's hook as it goes.
    center.reset();
    // The network object is still alive here, and a hook left on it would call into a center that
    // no longer exists.
    EXPECT_FALSE(network.becameReachable);
}

}  // namespace
}  // namespace nolt::test
