// The task folder offered from todoman's configuration: todoman, run on the same configuration in
// a home of its own, writes its new task into a list of the folder the panel opens at.
#include "app/followups/TodomanConfiguration.h"

#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/followups/VdirReminderProvider.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/PosixFileSystem.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"
#include "support/app/FakeFileQuestions.h"

namespace nolt::test {
namespace {

TEST(TodomanConfiguration, TheTaskPanelOpensWhereTodomanKeepsItsLists) {
    const TemporaryDirectory home;
    const ScopedEnvironmentVariable homeVariable("HOME", home.path().string());
    // Not the default place, so that only a reader that honours the variable finds it.
    const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", (home / "settings").string());
    const ScopedEnvironmentVariable cache("XDG_CACHE_HOME", (home / "cache").string());
    std::filesystem::create_directories(home / "tasks" / "inbox");
    std::filesystem::create_directories(home / "settings" / "todoman");
    writeFile(home / "settings" / "todoman" / "config.py",
              "path = \"~/tasks/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n");
    ASSERT_FALSE(toolOutput("/usr/bin/todoman", {"new", "-l", "inbox", "Send the pricing sheet"}).empty());
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "tasks")) {
        if (entry.path().extension() == ".ics") written.push_back(entry.path());
    }
    ASSERT_EQ(written.size(), 1u) << "todoman wrote no task";

    PosixFileSystem files;
    ManualLoop loop;
    ThreadPool workers{1, "app.nolt.Nolt.followups-test"};
    // No folder is stored in these defaults, so authorizing has to ask, and the question carries
    // the folder to open at.
    MemoryDefaults defaults;
    FakeFileQuestions panels;
    VdirReminderProvider provider(
        {.loop = loop, .files = files, .workers = workers, .defaults = defaults, .panels = panels});
    std::optional<FollowUpReminderProvider::Outcome<void>> authorized;
    // Declared after the provider and the result, so the scope ends before what its task uses.
    TaskScope scope(loop);
    scope.spawn(storeResult(provider.authorize(), authorized));
    ASSERT_TRUE(loop.runUntil([&] { return authorized.has_value(); }, 5));
    ASSERT_EQ(panels.asked.size(), 1u);
    EXPECT_EQ(panels.asked[0].directory, home / "tasks");
    // The file lies at tasks/inbox/name.ics, so two steps up lead to the folder that holds the
    // lists.
    EXPECT_EQ(written[0].parent_path().parent_path(), panels.asked[0].directory);
}

TEST(TodomanConfiguration, ReadsAPlainTextPathOnly) {
    const std::filesystem::path home = "/home/ada";
    // An absolute path without a pattern is offered as it stands, and of two assignments the last
    // one wins, as it would in Python. An expression, an indented assignment or no path at all
    // gives nothing, since the text is read and never run.
    const struct {
        std::string configuration;
        std::optional<std::filesystem::path> offered;
    } cases[] = {
        {"path = \"~/.local/share/calendars/*\"\n", home / ".local" / "share" / "calendars"},
        {"date_format = \"%Y\"\npath = '/srv/tasks/inbox'\n", "/srv/tasks/inbox"},
        {"path = \"~/old/*\"\npath = \"~/new/*\"\n", home / "new"},
        {"import os\npath = os.path.expanduser(\"~/tasks/*\")\n", std::nullopt},
        {"if True:\n    path = \"~/tasks/*\"\n", std::nullopt},
        {"date_format = \"%Y-%m-%d\"\n", std::nullopt},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(TodomanConfiguration::taskFolder(test.configuration, home), test.offered) << test.configuration;
    }
}

}  // namespace
}  // namespace nolt::test
