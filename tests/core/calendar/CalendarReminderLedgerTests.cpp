// The reminder ledgers: which occurrences were announced, and each occurrence's follow-up,
// kept in the library's reminder file across launches.
#include "core/calendar/CalendarNudgeLedger.h"
#include "core/calendar/CalendarSchedule.h"
#include "core/calendar/CalendarStartFollowUps.h"
#include "core/files/PosixFileSystem.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace nolt {
namespace {

const Timestamp start = Timestamp::fromUnixSeconds(1719000000);

// The occurrence key is made of start, end and title, so the id can vary without making another
// entry. The default length puts the end at start + 1800.
CalendarEvent meeting(std::string id, std::string title = "Launch review", double length = 1800) {
    return {.id = std::move(id),
            .provider = CalendarProviderKind::localCalendar,
            .accountID = "eventKit:mac",
            .calendarID = "work",
            .title = std::move(title),
            .start = start,
            .end = start + length};
}

std::string hashOf(const CalendarEvent& event) {
    return CalendarNudgeLedger::hash(CalendarSchedule::occurrenceKey(event));
}

class CalendarReminderLedgerTest : public ::testing::Test {
public:
    test::TemporaryDirectory library;
    PosixFileSystem files;
    std::filesystem::path path = library / "local" / "calendar-reminders.json";

    // Each call opens a new reminder file object on the same folder, which stands for another
    // launch: whatever the next ledger sees must have come from disk.
    CalendarReminderFile file() { return CalendarReminderFile(files, library.path()); }
    void store(std::string_view text) {
        std::filesystem::create_directories(library / "local");
        test::writeFile(path, text);
    }
};

TEST(CalendarNudgeLedgerHash, IsTheSHA256OfTheKeyInLowerCaseHex) {
    // "abc" is a well-known SHA-256 test input, so this pins both the algorithm and the hex form.
    EXPECT_EQ(CalendarNudgeLedger::hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Letter case of the title does not make another occurrence; another start does.
    CalendarEvent shouted = meeting("b", "LAUNCH REVIEW");
    EXPECT_EQ(hashOf(meeting("a")), hashOf(shouted));
    CalendarEvent moved = meeting("a");
    moved.start = start + 60;
    EXPECT_NE(hashOf(meeting("a")), hashOf(moved));
}

TEST_F(CalendarReminderLedgerTest, AnAnnouncedOccurrenceIsRememberedAcrossALaunchUntilItsEnd) {
    CalendarReminderFile first = file();
    CalendarNudgeLedger ledger(first, start);
    ledger.record(CalendarSchedule::occurrenceKey(meeting("a")), start + 1800, start);
    // The same meeting in another calendar is the same entry.
    ledger.record(CalendarSchedule::occurrenceKey(meeting("other-calendar")), start + 1800, start);
    EXPECT_EQ(ledger.entries().size(), 1u);

    CalendarReminderFile again = file();
    // Half a second before the end the entry is still kept; the boundary is tested from both
    // sides, here and at start + 1800.
    EXPECT_TRUE(CalendarNudgeLedger(again, start + 1799.5).containsHash(hashOf(meeting("a"))));
    CalendarReminderFile later = file();
    // An entry whose time equals now is dropped, and the emptied member leaves the file.
    EXPECT_TRUE(CalendarNudgeLedger(later, start + 1800).entries().empty());
    // Nothing was recorded on the last ledger, so building it is enough to drop old entries and
    // write the file back.
    EXPECT_EQ(test::readFile(path), "{}");
}

TEST_F(CalendarReminderLedgerTest, LoadingKeepsOnlyNumbersAndAFileThatIsNoJSONStartsEmpty) {
    // These times are stored as Unix seconds, unlike the follow-ups, which count from 2001. A
    // count from 2001 written here would read as long past, and the entry would be dropped.
    const double future = (start + 3600).unixSeconds();
    store(R"({"calendarNudgedOccurrences":{"a":)" + std::to_string(future) + R"(,"b":"soon","c":null}})");
    CalendarReminderFile stored = file();
    const CalendarNudgeLedger ledger(stored, start);
    EXPECT_EQ(ledger.entries().size(), 1u);
    EXPECT_TRUE(ledger.containsHash("a"));

    store("not json");
    CalendarReminderFile broken = file();
    EXPECT_TRUE(CalendarNudgeLedger(broken, start).entries().empty());
}

TEST_F(CalendarReminderLedgerTest, FollowUpDataMissingARequiredKeyLoadsEmptyAndAMissingDueTimeLoads) {
    const std::string future = std::to_string((start + 3600).secondsSinceReferenceDate());
    // Entry "b" has no "skipped". That empties the whole member, "a" included, though "a" lacks
    // nothing but its optional due time.
    store(R"({"calendarStartFollowUps":{"a":{"expires":)" + future +
          R"(,"delivered":false,"skipped":false},"b":{"expires":)" + future + R"(,"delivered":true}}})");
    CalendarReminderFile partly = file();
    EXPECT_TRUE(CalendarStartFollowUps(partly, start).entries().empty());

    // A null due time loads as no due time, and the entry is kept.
    store(R"({"calendarStartFollowUps":{"a":{"expires":)" + future +
          R"(,"nextAt":null,"delivered":false,"skipped":true}}})");
    CalendarReminderFile whole = file();
    const CalendarStartFollowUps followUps(whole, start);
    ASSERT_EQ(followUps.entries().size(), 1u);
    EXPECT_FALSE(followUps.entries().at("a").nextAt);
    EXPECT_TRUE(followUps.entries().at("a").skipped);
}

// One occurrence's follow-up through a run of actions; each row's checks come after its action.
struct Step {
    const char* action;  // "shown", "snooze", "skip", "delivered" or "" (only ask)
    double at;           // seconds after the start
    bool shouldShow;
    bool pendingOrSkipped;
    std::optional<double> nextAt;  // seconds after the start, when planned
};

// Steps run in order on one ledger, so a row starts from the state the rows above it left.
struct Story {
    const char* name;
    std::vector<Step> steps;
};

// The due time is 300 seconds after the start or after the showing, whichever is later: shown at
// -120 gives 300, shown at 90 gives 390. A snooze counts from its own time, so 30 gives 330. With
// no entry a follow-up is due from 300 until the end without being pending, whereas a delivered
// entry stops it, as at 301.
TEST(CalendarStartFollowUps, FollowsTheStatesOfOneOccurrence) {
    const std::vector<Story> stories{
        {"shown before the start: due at start + 300",
         {{"shown", -120, false, true, 300},
          {"", 299, false, true, 300},
          {"", 300, true, true, 300},
          {"delivered", 301, false, false, std::nullopt}}},
        {"shown after the start: due 300 s after it was shown",
         {{"shown", 90, false, true, 390}, {"", 389, false, true, 390}, {"", 390, true, true, 390}}},
        {"no entry: due from start + 300 until the end",
         {{"", 299, false, false, std::nullopt},
          {"", 300, true, false, std::nullopt},
          {"", 1799, true, false, std::nullopt},
          {"", 1800, false, false, std::nullopt}}},
        {"skip, then shown stays skipped; snooze makes it pending again",
         {{"skip", 10, false, true, std::nullopt},
          {"shown", 20, false, true, std::nullopt},
          {"snooze", 30, false, true, 330},
          {"", 330, true, true, 330}}},
        {"snoozing the follow-up itself plans another",
         {{"shown", -60, false, true, 300},
          {"delivered", 300, false, false, std::nullopt},
          {"snooze", 400, false, true, 700},
          {"", 700, true, true, 700}}},
        {"snooze at the end changes nothing; an ended meeting is neither due nor pending",
         {{"snooze", 1800, false, false, std::nullopt}, {"", 1900, false, false, std::nullopt}}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        // Made without a folder, and new for each story, so no state carries over from one story
        // to the next.
        CalendarReminderFile memory;
        CalendarStartFollowUps followUps(memory, start - 600);
        const CalendarEvent event = meeting("a");
        for (const Step& step : story.steps) {
            SCOPED_TRACE(step.at);
            const Timestamp now = start + step.at;
            // A string_view compares the characters, which comparing bare pointers would not do.
            // The empty action matches none of the branches, so just the checks run.
            const std::string_view action = step.action;
            if (action == "shown") followUps.initialWasShown(event, now);
            if (action == "snooze") followUps.snooze(event, now);
            if (action == "skip") followUps.skip(event, now);
            if (action == "delivered") followUps.markDelivered(event, now);
            EXPECT_EQ(followUps.shouldShow(event, now), step.shouldShow);
            EXPECT_EQ(followUps.isPendingOrSkipped(event, now), step.pendingOrSkipped);
            const auto found = followUps.entries().find(hashOf(event));
            // A missing entry and an entry without a due time, such as a skipped one, both come
            // out as nullopt here.
            const std::optional<Timestamp> nextAt =
                found == followUps.entries().end() ? std::nullopt : found->second.nextAt;
            EXPECT_EQ(nextAt, step.nextAt ? std::optional(start + *step.nextAt) : std::nullopt);
        }
    }
}

TEST_F(CalendarReminderLedgerTest, FollowUpsAreStoredWithTimesSince2001AndTheLastRemovalRemovesTheMember) {
    {
        // The block destroys the ledger and its file object before the text is read, as the end of
        // a launch would.
        CalendarReminderFile stored = file();
        CalendarStartFollowUps followUps(stored, start);
        followUps.initialWasShown(meeting("a"), start - 120);
    }
    const std::string text = test::readFile(path);
    // The cast is needed because to_string on a double would add six decimals. The due time,
    // 1719000300 in Unix seconds, is 740693100 when counted from 2001.
    EXPECT_NE(
        text.find("\"nextAt\":" + std::to_string(static_cast<long long>((start + 300).secondsSinceReferenceDate()))),
        std::string::npos)
        << text;
    CalendarReminderFile reread = file();
    CalendarStartFollowUps followUps(reread, start);
    EXPECT_TRUE(followUps.isPendingOrSkipped(meeting("a"), start));
    CalendarReminderFile afterEnd = file();
    // Opened exactly at the meeting's end, the ledger drops its last entry and leaves no empty
    // member behind.
    CalendarStartFollowUps ended(afterEnd, start + 1800);
    EXPECT_TRUE(ended.entries().empty());
    EXPECT_EQ(test::readFile(path), "{}");
}

}  // namespace
}  // namespace nolt
