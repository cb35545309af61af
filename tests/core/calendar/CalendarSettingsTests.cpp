/*
 * Checks calendar settings at two levels: as JSON text, and as a file in the library's local
 * folder. Reading falls back member by member and reports what was lost, while text that is no
 * JSON object is an error. On disk, what the last load found decides what save does: replace a
 * clean file, set a damaged one aside first, or refuse after a failed read. The last tests follow
 * these outcomes with injected faults and a linked folder.
 */
#include "core/calendar/CalendarSettings.h"
#include "core/calendar/CalendarSettingsFile.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/ModelTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nolt {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

// Counted in seconds from 2001. It stands in for a missing connectedAt and gives the time stamp in
// the names of the set-aside copies.
constexpr Timestamp kReadAt(770'000'000);

CalendarSettings::Reading reading(std::string_view text) {
    // A failed read is reported as a test failure and gives an empty Reading, so the test goes on
    // without using a missing value.
    std::expected<CalendarSettings::Reading, JSONError> read = CalendarSettings::read(text, kReadAt);
    EXPECT_TRUE(read) << text;
    return read ? std::move(*read) : CalendarSettings::Reading{};
}

std::string encoded(const CalendarSettings& settings) { return settings.encoded().value_or("<failed>"); }

CalendarInfo calendar(std::string id, bool byDefault) {
    return CalendarInfo{.id = std::move(id), .name = "Cal", .isPrimary = false, .selectedByDefault = byDefault};
}

// A full record: placed in an accounts list, it reads without loss. The half second in connectedAt
// checks that fractions survive.
const char* kAccount =
    R"({"id":"google:me@x.com","provider":"google","label":"me@x.com","calendars":[{"id":"primary","name":"Me",)"
    R"("isPrimary":true,"selectedByDefault":true}],"selectedCalendarIDs":["primary"],"connectedAt":700000000.5})";

// endNudges takes the value of startNudges when it is missing or null, so a lone startNudges of
// false turns both off. A mistyped startNudges counts as lost content and falls back to true,
// which endNudges then follows.
TEST(CalendarSettings, FlagsFallBackAsDocumented) {
    const struct {
        const char* text;
        bool start;
        bool end;
        bool lost;
    } rows[] = {
        {"{}", true, true, false},
        {R"({"startNudges":false})", false, false, false},
        {R"({"startNudges":false,"endNudges":true})", false, true, false},
        {R"({"startNudges":"no"})", true, true, true},
        {R"({"startNudges":false,"endNudges":null})", false, false, false},
        {R"({"endNudges":false})", true, false, false},
    };
    for (const auto& row : rows) {
        const CalendarSettings::Reading read = reading(row.text);
        EXPECT_EQ(read.settings.startNudges, row.start) << row.text;
        EXPECT_EQ(read.settings.endNudges, row.end) << row.text;
        EXPECT_EQ(read.lostContent, row.lost) << row.text;
        EXPECT_TRUE(read.settings.accounts.empty());
    }
    for (const char* notADocument : {"", "[]", "7", "{\"a\":", "\"text\""}) {
        EXPECT_FALSE(CalendarSettings::read(notADocument, kReadAt)) << notADocument;
    }
    EXPECT_EQ(CalendarSettings::make({}, false).endNudges, false);
    EXPECT_EQ(CalendarSettings::make({}, false, true).endNudges, true);
}

TEST(CalendarSettings, WritesSortedPrettyJSONKeepingUnknownKeys) {
    const CalendarSettings::Reading read =
        reading(std::string(R"({"schemaVersion":7,"future":{"b/c":[1]},"accounts":[)") + kAccount + "]}");
    EXPECT_FALSE(read.lostContent);
    ASSERT_EQ(read.settings.accounts.size(), 1u);
    // The whole text is compared: keys sorted, a space on both sides of the colon, the slash
    // escaped. "future" is written back as an unknown key, while the schemaVersion of 7 becomes 1.
    EXPECT_EQ(encoded(read.settings), R"({
  "accounts" : [
    {
      "calendars" : [
        {
          "id" : "primary",
          "isPrimary" : true,
          "name" : "Me",
          "selectedByDefault" : true
        }
      ],
      "connectedAt" : 700000000.5,
      "id" : "google:me@x.com",
      "label" : "me@x.com",
      "provider" : "google",
      "selectedCalendarIDs" : [
        "primary"
      ]
    }
  ],
  "endNudges" : true,
  "future" : {
    "b\/c" : [
      1
    ]
  },
  "schemaVersion" : 1,
  "startNudges" : true
})");
    EXPECT_EQ(reading(encoded(read.settings)).settings, read.settings);
    EXPECT_EQ(encoded(CalendarSettings()),
              "{\n  \"accounts\" : [],\n  \"endNudges\" : true,\n"
              "  \"schemaVersion\" : 1,\n  \"startNudges\" : true\n}");
}

TEST(CalendarSettings, AccountsFallBackMemberByMember) {
    // The first three entries are dropped: a number, an object without an id, and one whose
    // provider is mistyped. Of these, only the last has an id to report.
    const CalendarSettings::Reading read =
        reading(std::string(R"({"accounts":[7,{"provider":"google"},{"id":"lost:1","provider":3},)") +
                R"({"id":"microsoft:a@x.com","provider":"microsoft","extra":true,)"
                R"("calendars":[{"id":"A","name":"A","selectedByDefault":true}],"selectedCalendarIDs":["A"]},)" +
                kAccount + "]}");
    ASSERT_EQ(read.settings.accounts.size(), 2u);
    EXPECT_TRUE(read.lostContent);
    EXPECT_EQ(read.unreadableAccountIDs, std::vector<std::string>{"lost:1"});
    // The label falls back to the id, and connectedAt to the time of reading. The one calendar
    // lacks isPrimary, which empties the calendar list, but the selection is kept by itself.
    const CalendarAccountRecord& partial = read.settings.accounts[0];
    EXPECT_EQ(partial.label, "microsoft:a@x.com");
    EXPECT_TRUE(partial.calendars.empty());
    EXPECT_EQ(partial.selectedCalendarIDs, std::vector<std::string>{"A"});
    EXPECT_EQ(partial.connectedAt, kReadAt);
    EXPECT_EQ(partial.unknownFields.at("extra"), JSONValue(true));
    EXPECT_EQ(read.settings.accounts[1].connectedAt, Timestamp(700'000'000.5));

    // A missing member is no loss; a mistyped one is.
    EXPECT_FALSE(reading(R"({"accounts":[{"id":"a","provider":"google"}]})").lostContent);
    EXPECT_TRUE(reading(R"({"accounts":[{"id":"a","provider":"google","selectedCalendarIDs":[1]}]})").lostContent);
    EXPECT_TRUE(reading(R"({"accounts":{"id":"a"}})").lostContent);
}

TEST(CalendarAccountRecord, SelectionFollowsDefaultsAndSurvivesCalendarUpdates) {
    // The address is lower-cased but not trimmed: the leading space stays in the id.
    EXPECT_EQ(CalendarAccountRecord::accountID(CalendarProviderKind::microsoft, " Ana@EXAMPLE.com"),
              "microsoft: ana@example.com");
    CalendarAccountRecord account = CalendarAccountRecord::make(
        "google:me", CalendarProviderKind::google, "me",
        {calendar("A", true), calendar("B", false), calendar("C", true)}, std::nullopt, kReadAt);
    EXPECT_EQ(account.selectedCalendarIDs, (std::vector<std::string>{"A", "C"}));

    account.calendars = {calendar("A", true), calendar("B", false)};
    account.selectedCalendarIDs = {"B"};
    // "B" was selected and still exists, so it stays. "C" is new and selected by default, "D" is
    // new but not a default, and "A" is gone.
    account.updateCalendars({calendar("B", false), calendar("C", true), calendar("D", false)});
    EXPECT_EQ(account.selectedCalendarIDs, (std::vector<std::string>{"B", "C"}));
    ASSERT_EQ(account.calendars.size(), 3u);

    // With no known calendars each one counts as new, so the defaults alone decide and the earlier
    // choice of "X" is not kept.
    account.calendars.clear();
    account.selectedCalendarIDs = {"X"};
    account.updateCalendars({calendar("X", false), calendar("Y", true)});
    EXPECT_EQ(account.selectedCalendarIDs, std::vector<std::string>{"Y"});
}

TEST(CalendarSettings, TokensWithoutAnAccountAreFoundForRemoval) {
    CalendarSettings settings = reading(std::string(R"({"accounts":[)") + kAccount + "]}").settings;
    // The result keeps the order of the stored ids. "lost:1" is returned too, because the settings
    // hold no record of it.
    const std::vector<std::string> stored{"microsoft:old@x.com", "google:me@x.com", "lost:1"};
    EXPECT_EQ(settings.accountsWithoutRecord(stored), (std::vector<std::string>{"microsoft:old@x.com", "lost:1"}));
}

class CalendarSettingsFileTest : public ::testing::Test {
protected:
    TemporaryDirectory library;
    PosixFileSystem files;
    CalendarSettingsFile file{files, library.path()};
};

TEST_F(CalendarSettingsFileTest, AMissingFileGivesTheDefaultsAndSavingCreatesLocal) {
    EXPECT_EQ(file.path(), library / "local" / "calendar-settings.json");
    const CalendarSettings settings = file.load(kReadAt);
    EXPECT_EQ(settings, CalendarSettings());
    EXPECT_FALSE(file.isDamaged());
    ASSERT_TRUE(file.save(settings, kReadAt));
    EXPECT_EQ(readFile(file.path()), encoded(settings));
    EXPECT_EQ(file.setAsidePath(), std::nullopt);
    EXPECT_EQ(CalendarSettingsFile(files, library.path()).load(kReadAt), settings);
}

TEST_F(CalendarSettingsFileTest, ADamagedFileIsSetAsideBeforeTheNextSave) {
    fs::create_directory(library / "local");
    const struct {
        const char* name;
        std::string content;
    } rows[] = {
        {"not JSON", "{\"accounts\": [" + std::string(kAccount)},
        {"no object", "[1, 2]"},
        {"an unreadable account", std::string(R"({"accounts":[{"id":"lost:1"},)") + kAccount + "]}"},
        {"an unreadable selection", R"({"accounts":[{"id":"a","provider":"google","selectedCalendarIDs":"A"}]})"},
    };
    // Counts the saves, two for each time: rounds 0 and 1 use kReadAt, rounds 2 and 3 one second
    // more. The second copy at the same time gets "-2" in its name.
    int round = 0;
    for (const auto& row : rows) {
        writeFile(file.path(), row.content);
        CalendarSettings settings = file.load(kReadAt);
        EXPECT_TRUE(file.isDamaged()) << row.name;
        settings.startNudges = false;
        // Two saves with the same time name the copies apart.
        const Timestamp now = kReadAt + (round++ / 2);
        ASSERT_TRUE(file.save(settings, now)) << row.name;
        ASSERT_TRUE(file.setAsidePath()) << row.name;
        // The copy holds the damaged text byte for byte, so what could not be read is not lost by
        // the save.
        EXPECT_EQ(readFile(*file.setAsidePath()), row.content) << row.name;
        EXPECT_EQ(readFile(file.path()), encoded(settings)) << row.name;
        EXPECT_FALSE(file.isDamaged());
    }
    const fs::path local = library / "local";
    EXPECT_TRUE(fs::exists(local / "calendar-settings.damaged-20250527T005320Z.json"));
    EXPECT_TRUE(fs::exists(local / "calendar-settings.damaged-20250527T005320Z-2.json"));
    EXPECT_TRUE(fs::exists(local / "calendar-settings.damaged-20250527T005321Z-2.json"));

    // The accounts that could not be read are named, for their tokens.
    writeFile(file.path(), std::string(R"({"accounts":[{"id":"lost:1","provider":null},)") + kAccount + "]}");
    // Called for the ids it leaves in file; the settings it returns are not needed here.
    file.load(kReadAt);
    EXPECT_EQ(file.unreadableAccountIDs(), std::vector<std::string>{"lost:1"});
}

TEST_F(CalendarSettingsFileTest, ACleanFileIsReplacedInPlace) {
    fs::create_directory(library / "local");
    writeFile(file.path(), std::string(R"({"accounts":[)") + kAccount + R"(],"startNudges":true})");
    CalendarSettings settings = file.load(kReadAt);
    EXPECT_FALSE(file.isDamaged());
    settings.endNudges = false;
    ASSERT_TRUE(file.save(settings, kReadAt));
    EXPECT_EQ(file.setAsidePath(), std::nullopt);
    // Listing the folder shows that neither a copy nor a temporary file was left beside the
    // settings. With one entry expected, the order of the listing does not matter.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(library / "local")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"calendar-settings.json"});
}

TEST_F(CalendarSettingsFileTest, AReadTheSystemFailedNeitherSetsTheFileAsideNorReplacesIt) {
    const struct {
        const char* name;
        FileOperation operation;
        int errorNumber;
    } faults[] = {
        {"no descriptor left", FileOperation::open, EMFILE},
        {"no permission", FileOperation::open, EACCES},
        {"input/output error", FileOperation::read, EIO},
    };
    fs::create_directory(library / "local");
    const std::string stored = std::string(R"({"accounts":[)") + kAccount + "]}";
    writeFile(file.path(), stored);
    FaultInjectingFileSystem failing(files);
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const std::string before = readFile(file.path());
        CalendarSettingsFile settingsFile(failing, library.path());
        failing.failNth(fault.operation, 1, fault.errorNumber);
        CalendarSettings settings = settingsFile.load(kReadAt);
        // The fault is cleared before the save, so the save's failure comes from the load that
        // settingsFile remembers and not from the file system.
        failing.clearFaults();
        EXPECT_TRUE(settings.accounts.empty());
        EXPECT_FALSE(settingsFile.isDamaged());
        // The load gave empty settings, and writing them would replace the stored account. The
        // save is therefore refused, with the error number the load met.
        const auto saved = settingsFile.save(settings, kReadAt);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().errorNumber, fault.errorNumber);
        EXPECT_EQ(readFile(file.path()), before);
        EXPECT_EQ(settingsFile.setAsidePath(), std::nullopt);

        // The next load reads the accounts, and saves go through again.
        settings = settingsFile.load(kReadAt);
        EXPECT_EQ(settings.accounts.size(), 1u);
        EXPECT_TRUE(settingsFile.save(settings, kReadAt));
    }
    // Counts the folder's entries: after three failed loads and three good saves, the settings
    // file is the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(library / "local"), fs::directory_iterator()), 1);
}

TEST_F(CalendarSettingsFileTest, ALinkedLocalFolderIsNotFollowed) {
    TemporaryDirectory elsewhere;
    fs::create_directory_symlink(elsewhere.path(), library / "local");
    // The link leads to a folder that exists, so following it would have let the save through. It
    // fails instead, and nothing is written at the target.
    EXPECT_FALSE(file.save(CalendarSettings(), kReadAt));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

}  // namespace
}  // namespace nolt
