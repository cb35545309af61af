// The calendar folder offered from khal's configuration: khal, run on the same configuration in a
// home of its own, lists the calendars the offered folder holds.
#include "platform/calendar/KhalConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/files/HomeFolder.h"
#include "core/files/PosixFileSystem.h"
#include "platform/calendar/VdirCalendarFolder.h"

#include "../../support/TestSupport.h"
#include "../../support/ToolOutput.h"

namespace nolt {
namespace {

using test::ScopedEnvironmentVariable;
using test::TemporaryDirectory;

// Khal and the reader see the same environment and the same file, so khal's own list serves as the
// expected value.
TEST(KhalConfiguration, OffersTheFolderOfTheCalendarsKhalUses) {
    PosixFileSystem files;
    const TemporaryDirectory home;
    // Both the `~` in the configuration and `homeFolder()` depend on this variable.
    const ScopedEnvironmentVariable homeVariable("HOME", home.path().string());
    // Not the default place, so that only a reader that honours the variable finds it.
    const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", (home / "settings").string());
    // Keeps whatever khal stores as data inside the temporary folder, away from the user's own.
    const ScopedEnvironmentVariable data("XDG_DATA_HOME", (home / "data").string());
    std::filesystem::create_directories(home / "calendars" / "work");
    std::filesystem::create_directories(home / "calendars" / "family");
    std::filesystem::create_directories(home / "settings" / "khal");
    // The two calendars share a parent, which is what makes `calendars` the folder to offer.
    // `family` leaves out its type, so an entry without one has to count as well.
    test::writeFile(home / "settings" / "khal" / "config",
                    "[calendars]\n[[work]]\npath = ~/calendars/work\ntype = calendar\n"
                    "[[family]]\npath = ~/calendars/family\n[default]\ndefault_calendar = work\n");

    std::istringstream listed(test::toolOutput("khal", {"printcalendars"}));
    std::vector<std::string> khalCalendars;
    for (std::string line; std::getline(listed, line);) khalCalendars.push_back(line);
    // Khal's printing order doesn't matter after this, but `names` is compared unsorted below, so
    // `VdirCalendarFolder::calendars` has to deliver its calendars by name.
    std::ranges::sort(khalCalendars);
    ASSERT_EQ(khalCalendars, (std::vector<std::string>{"family", "work"}));

    const std::optional<std::filesystem::path> offered =
        KhalConfiguration::calendarFolder(files, configFolder(), homeFolder());
    ASSERT_EQ(offered, home / "calendars");
    const auto calendars = VdirCalendarFolder::calendars(files, *offered);
    ASSERT_TRUE(calendars);
    std::vector<std::string> names;
    for (const VdirCalendarFolder::Calendar& calendar : *calendars) names.push_back(calendar.name);
    EXPECT_EQ(names, khalCalendars);

    // The calendar folders stay on disk, so an empty result now shows that the offer came from the
    // configuration and not from a search.
    std::filesystem::remove(home / "settings" / "khal" / "config");
    EXPECT_EQ(KhalConfiguration::calendarFolder(files, configFolder(), homeFolder()), std::nullopt);
}

// Uses the overload that takes the configuration as text, so none of these paths has to exist.
TEST(KhalConfiguration, ReadsThePathsOfItsCalendarsOnly) {
    const std::filesystem::path home = "/home/ada";
    const struct {
        std::string configuration;
        std::optional<std::filesystem::path> offered;
    } cases[] = {
        {"[calendars]\n[[all]]\npath = ~/.calendars/*\ntype = discover\n", home / ".calendars"},
        {"[calendars]\n  [[work]]\n  path = \"/srv/calendars/work\"\n", "/srv/calendars/work"},
        {"[calendars]\n[[a]]\npath = /srv/a/one\n[[b]]\npath = /srv/b/two\n", "/srv/a/one"},
        {"[sqlite]\npath = ~/khal.db\n[calendars]\n[[work]]\npath = ~/cal/work/\n", home / "cal" / "work"},
        {"[calendars]\n[[work]]\npath = calendars/work\n", std::nullopt},
        {"[calendars]\n[[work]]\n# path = ~/old\ntype = calendar\n[view]\npath = ~/elsewhere\n", std::nullopt},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(KhalConfiguration::calendarFolder(test.configuration, home), test.offered) << test.configuration;
    }
}

}  // namespace
}  // namespace nolt
