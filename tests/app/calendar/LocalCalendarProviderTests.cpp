// Connecting the calendars on this computer: the folder panel opens at the folder of the
// calendars khal's configuration names, else where the panels open.
#include "app/calendar/LocalCalendarProvider.h"

#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/app/FakeFileQuestions.h"

namespace nolt::test {
namespace {

// Connects twice with one provider, before and after a khal configuration exists, and reads from
// the fake panels which folder each connection asked to open at. `HOME` and `XDG_CONFIG_HOME`
// point into a temporary directory, so the configuration of whoever runs the test has no part in
// it.
TEST(LocalCalendarProvider, ThePanelOpensAtTheCalendarsKhalIsSetUpWith) {
    const TemporaryDirectory home;
    const ScopedEnvironmentVariable homeVariable("HOME", home.path().string());
    const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", (home / "settings").string());
    PosixFileSystem files;
    ManualLoop loop;
    ThreadPool workers{1, "app.nolt.Nolt.calendar-test"};
    MemoryDefaults defaults;
    FakeFileQuestions panels;
    LocalCalendarProvider provider({.workers = workers, .files = files, .defaults = defaults, .panels = panels});
    TaskScope scope(loop);
    auto connect = [&] {
        std::optional<CalendarResult<CalendarConnection>> connected;
        scope.spawn(storeResult(provider.connect(), connected));
        // Waits for a result of either kind; the next check then wants it to be an error, since
        // the fake panel picks no folder.
        EXPECT_TRUE(loop.runUntil([&] { return connected.has_value(); }, 5));
        EXPECT_FALSE(connected && *connected) << "the panel was cancelled";
    };

    connect();
    ASSERT_EQ(panels.asked.size(), 1u);
    EXPECT_EQ(panels.asked[0].directory, std::filesystem::path()) << "no configuration: where the panels open";

    // Written after the first connection, so the second passes only if the provider looks for the
    // configuration again when it connects.
    std::filesystem::create_directories(home / "settings" / "khal");
    writeFile(home / "settings" / "khal" / "config", "[calendars]\n[[all]]\npath = ~/calendars/*\ntype = discover\n");
    connect();
    ASSERT_EQ(panels.asked.size(), 2u);
    EXPECT_EQ(panels.asked[1].directory, home / "calendars");
}

}  // namespace
}  // namespace nolt::test
