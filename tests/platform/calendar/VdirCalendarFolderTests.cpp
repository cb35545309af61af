// The vdir reader against khal: khal imports a calendar (a daily series with an excluded day, a
// series with one occurrence moved, a single event in UTC) into its vdir, and the reader gives the
// occurrences `khal list` gives over the two days around a daylight-saving change in
// Europe/Berlin.
#include "platform/calendar/VdirCalendarFolder.h"

#include "core/base/MutexLock.h"
#include "core/files/PosixFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "../../support/TestSupport.h"
#include "../../support/ToolOutput.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;

PosixFileSystem files;

TimeZone berlin() { return *TimeZone::named("Europe/Berlin"); }

std::string minuteText(Timestamp time) {
    const CivilTime civil = berlin().civilTime(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", civil.year, civil.month, civil.day, civil.hour,
                  civil.minute);
    return text;
}

struct Khal {
    TemporaryDirectory home;
    std::filesystem::path config = home / "khal.conf";
    std::filesystem::path calendars = home / "calendars";

    Khal() {
        std::filesystem::create_directories(calendars / "work");
        test::writeFile(config, "[calendars]\n[[work]]\npath = " + (calendars / "work").string() +
                                    "\ntype = calendar\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                    "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                    "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Europe/Berlin\n"
                                    "default_timezone = Europe/Berlin\n");
    }
    std::string run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"-c", config.string()});
        return test::toolOutput("khal", std::move(arguments));
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    std::ranges::sort(out);
    return out;
}

TEST(VdirCalendarFolder, GivesTheOccurrencesKhalListsOverTwoDaysAcrossADaylightSavingChange) {
    const Khal khal;
    khal.run({"import", "-a", "work", "--batch",
              (test::fixturesDirectory() / "calendar" / "repeating-meetings.ics").string()});
    const std::vector<std::string> listed = lines(
        khal.run({"list", "--format", "{start-long} {end-long} {title}", "--day-format", "", "2026-03-28", "2d"}));
    ASSERT_EQ(listed.size(), 4u) << "khal listed: " << ::testing::PrintToString(listed);

    const auto calendars = VdirCalendarFolder::calendars(files, khal.calendars);
    ASSERT_TRUE(calendars.has_value());
    ASSERT_EQ(calendars->size(), 1u);
    EXPECT_EQ((*calendars)[0].name, "work");
    const Timestamp start = *berlin().instant(CivilTime{.year = 2026, .month = 3, .day = 28});
    const Timestamp end = berlin().addingDays(start, 2);
    const auto events = VdirCalendarFolder::events(files, *calendars, start, end, berlin());
    ASSERT_TRUE(events.has_value());
    std::vector<std::string> read;
    for (const LocalCalendarEventSnapshot& event : *events) {
        read.push_back(minuteText(event.start) + " " + minuteText(event.end) + " " + event.title.value_or(""));
    }
    std::ranges::sort(read);
    EXPECT_EQ(read, listed);

    // The moved occurrence belongs to its series; the single event does not.
    for (const LocalCalendarEventSnapshot& event : *events) {
        EXPECT_EQ(event.isRecurring, event.itemID != "lunch") << event.itemID;
        EXPECT_EQ(event.calendarID, (*calendars)[0].id);
    }
}

TEST(VdirCalendarFolder, ListsTheChosenFolderAndItsCalendarFoldersByName) {
    const TemporaryDirectory root;
    std::filesystem::create_directories(root / "work");
    std::filesystem::create_directories(root / "birthdays");
    std::filesystem::create_directories(root / ".cache");
    test::writeFile(root / "work" / "displayname", "Team work\n");
    test::writeFile(root / "loose.ics", "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    const auto calendars = VdirCalendarFolder::calendars(files, root.path());
    ASSERT_TRUE(calendars.has_value());
    std::vector<std::string> names;
    for (const auto& calendar : *calendars) names.push_back(calendar.name);
    const std::string self = root.path().filename().string();
    std::vector<std::string> expected{"Team work", "birthdays", self};
    std::ranges::sort(expected);
    EXPECT_EQ(names, expected);
}

TEST(VdirCalendarFolder, AFolderThatCannotBeListedIsAnErrorAndABrokenFileIsSkipped) {
    const TemporaryDirectory root;
    EXPECT_FALSE(VdirCalendarFolder::calendars(files, root / "missing").has_value());
    std::filesystem::create_directories(root / "work");
    test::writeFile(root / "work" / "broken.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:not a time\n");
    test::writeFile(
        root / "work" / "one.ics",
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:one\nDTSTART:20260328T100000Z\nDTEND:20260328T103000Z\n"
        "SUMMARY:One\nSTATUS:CANCELLED\nATTENDEE;CN=Ana;PARTSTAT=DECLINED;CUTYPE=ROOM:mailto:ana@example.com\n"
        "END:VEVENT\nEND:VCALENDAR\n");
    const std::vector<VdirCalendarFolder::Calendar> work{{(root / "work").string(), "work"}};
    const Timestamp start = Timestamp::fromUnixSeconds(1774656000);  // 2026-03-28 00:00 UTC
    const auto events = VdirCalendarFolder::events(files, work, start, start + 86400, berlin());
    ASSERT_TRUE(events.has_value());
    ASSERT_EQ(events->size(), 1u);
    const LocalCalendarEventSnapshot& one = (*events)[0];
    EXPECT_TRUE(one.isCancelled);
    ASSERT_EQ(one.attendees.size(), 1u);
    EXPECT_EQ(one.attendees[0].status, 3);
    EXPECT_EQ(one.attendees[0].kind, LocalCalendarEventSnapshot::Participant::Kind::room);
    EXPECT_EQ(one.attendees[0].url, "mailto:ana@example.com");
    EXPECT_FALSE(VdirCalendarFolder::events(files, {{(root / "gone").string(), "gone"}}, start, start + 1, berlin())
                     .has_value());
}

std::string oneEvent(std::string_view uid, std::string_view title) {
    return "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:" + std::string(uid) +
           "\nDTSTART:20260328T100000Z\nDTEND:20260328T103000Z\nSUMMARY:" + std::string(title) +
           "\nEND:VEVENT\nEND:VCALENDAR\n";
}

TEST(VdirCalendarFolder, NeitherFollowsLinksNorReadsHiddenFiles) {
    const TemporaryDirectory root;
    const TemporaryDirectory elsewhere;
    std::filesystem::create_directories(root / "work");
    std::filesystem::create_directories(elsewhere / "private");
    test::writeFile(elsewhere / "private" / "secret.ics", oneEvent("secret", "Secret"));
    test::writeFile(root / "work" / "kept.ics", oneEvent("kept", "Kept"));
    test::writeFile(root / "work" / ".hidden.ics", oneEvent("hidden", "Hidden"));
    std::filesystem::create_symlink(elsewhere / "private" / "secret.ics", root / "work" / "linked.ics");
    std::filesystem::create_directory_symlink(elsewhere / "private", root / "linked-calendar");

    const auto calendars = VdirCalendarFolder::calendars(files, root.path());
    ASSERT_TRUE(calendars.has_value());
    ASSERT_EQ(calendars->size(), 1u);
    EXPECT_EQ((*calendars)[0].name, "work");
    const Timestamp start = Timestamp::fromUnixSeconds(1774656000);  // 2026-03-28 00:00 UTC
    const auto events = VdirCalendarFolder::events(files, *calendars, start, start + 86400, berlin());
    ASSERT_TRUE(events.has_value());
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].title, "Kept");
}

TEST(VdirCalendarFolder, ACacheGivesWhatAFreshReadGivesAndRereadsOnlyChangedFiles) {
    const TemporaryDirectory root;
    std::filesystem::create_directories(root / "work");
    test::writeFile(root / "work" / "a.ics", oneEvent("a", "First"));
    test::writeFile(root / "work" / "b.ics", oneEvent("b", "Second"));
    const std::vector<VdirCalendarFolder::Calendar> work{{(root / "work").string(), "work"}};
    const Timestamp start = Timestamp::fromUnixSeconds(1774656000);  // 2026-03-28 00:00 UTC
    VdirCalendarFolder::EventCache cache;
    auto titles = [&](const Timestamp from) {
        std::vector<std::string> out;
        const auto events = VdirCalendarFolder::events(files, work, from, from + 86400, berlin(), &cache);
        for (const LocalCalendarEventSnapshot& event : *events) out.push_back(event.title.value_or(""));
        return out;
    };
    EXPECT_EQ(titles(start), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(titles(start), (std::vector<std::string>{"First", "Second"}));
    test::writeFile(root / "work" / "b.ics", oneEvent("b", "Second, moved room"));
    std::filesystem::remove(root / "work" / "a.ics");
    EXPECT_EQ(titles(start), std::vector<std::string>{"Second, moved room"});
    {
        const MutexLock held(cache.lock);
        EXPECT_EQ(cache.entries.size(), 1u);
    }
    // Another interval reads the files again.
    EXPECT_TRUE(titles(start + 86400).empty());
}

}  // namespace
}  // namespace nolt
