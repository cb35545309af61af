#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/files/FolderWatch.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::TemporaryDirectory;
using test::writeFile;

// The names a watch reported, waited for from the test's thread.
struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> names;

    void add(std::string_view name) {
        std::lock_guard lock(mutex);
        names.emplace_back(name);
        changed.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return names.size() >= count; });
    }
};

TEST(FolderWatch, ReportsOnlyTheWantedNamesOncePerEventAndStartsOnce) {
    TemporaryDirectory folder;
    Heard heard;
    FolderWatch watch;
    auto wanted = [](std::string_view name) { return name.ends_with(".json") && !name.ends_with(".result.json"); };
    auto changed = [&heard](std::string_view name) { heard.add(name); };
    ASSERT_TRUE(watch.start(folder.path(), wanted, changed));
    // A second start keeps the one watch: every event is still heard once.
    ASSERT_TRUE(watch.start(folder.path(), wanted, changed));

    writeFile(folder / "A.result.json", "{}");
    writeFile(folder / "note.txt", "x");
    writeFile(folder / ".A.partial", "{}");
    std::filesystem::rename(folder / ".A.partial", folder / "A.json");
    ASSERT_TRUE(heard.waitFor(1));
    // Time for a second watch's report, had one been made.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    watch.stop();
    EXPECT_EQ(heard.names, std::vector<std::string>{"A.json"});
}

TEST(FolderWatch, AMissingFolderIsNotWatched) {
    TemporaryDirectory folder;
    FolderWatch watch;
    EXPECT_FALSE(watch.start(
        folder / "missing", [](std::string_view) { return true; }, [](std::string_view) {}));
    EXPECT_FALSE(watch.running());
}

}  // namespace
}  // namespace nolt
