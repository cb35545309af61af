/*
 * Drives a RecordingSpaceWatch with a file system whose free space the tests set and a loop whose
 * clock they move by hand. The watch also gets a real one-thread pool, so a test sets the space,
 * advances the loop and then waits with waitFor for the warning instead of reading it straight
 * away. Giving the watch a place starts the measuring, and giving it none ends it and clears the
 * warning.
 */
#include <gtest/gtest.h>

#include "app/detail/RecordingSpaceWatch.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <optional>

namespace nolt::test {
namespace {

using Warning = RecordingSpace::Warning;
constexpr double realTimeout = 60;

struct RecordingSpaceWatchTest : ::testing::Test {
    TemporaryDirectory scratch;
    std::filesystem::path library = scratch / "Nolt";
    std::filesystem::path folder = library / "meetings" / "one";
    PosixFileSystem posix;
    FaultInjectingFileSystem files{posix};
    ManualLoop loop;
    ThreadPool workers{1, "test-recording-space"};
    RecordingSpaceWatch watch{loop, workers, files};
    int measured = 0;
    // Declared after watch and measured because members are destroyed in reverse order: the
    // subscription ends while both still exist.
    Subscription counting = watch.warning().observe([this] { ++measured; });

    void SetUp() override { std::filesystem::create_directories(folder); }

    RecordingSpaceWatch::Place place() const { return {folder, library}; }
    bool waitFor(const std::optional<Warning>& expected) {
        return loop.runUntil([&] { return watch.warning().get() == expected; }, realTimeout);
    }
};

std::optional<Warning> low(const char* left) {
    return Warning{std::string("Disk space is low: about ") + left +
                       " of recording left. Free space or delete old audio in Settings \u2192 Storage.",
                   false, AppPlace::storageSettings};
}
std::optional<Warning> almostFull(const char* left) {
    return Warning{std::string("Disk almost full: about ") + left +
                       " of recording left. Stop soon or free space now; Nolt keeps what is already saved.",
                   true};
}

TEST_F(RecordingSpaceWatchTest, measuresAtOnceThenEveryHalfMinuteAcrossTheLevels) {
    files.reportAvailableSpace(600'000'000);
    watch.watch(place());
    ASSERT_TRUE(waitFor(low("50 minutes"))) << "the first measurement is made as soon as the place is given";

    // The readings fit 2'000'000 bytes a minute above 500'000'000: 530'000'000 leaves 30'000'000,
    // so 15 minutes, and one byte less rounds down to 14 and turns the warning into almostFull.
    // 740'000'000 is exactly 120 minutes and gives no warning.
    const struct {
        std::uint64_t freeBytes;
        std::optional<Warning> warning;
    } readings[] = {
        {740'000'000, std::nullopt},
        {739'999'999, low("1 hour")},
        {530'000'000, low("15 minutes")},
        {529'999'999, almostFull("14 minutes")},
        {500'000'000, almostFull("0 minutes")},
        {10'000'000'000, std::nullopt},
    };
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.freeBytes);
        files.reportAvailableSpace(reading.freeBytes);
        loop.advance(RecordingSpaceWatch::recheckSeconds - 1);
        loop.runUntilIdle();
        // Works because neighbouring readings expect different warnings; two equal ones in a row
        // would fail here.
        EXPECT_NE(watch.warning().get(), reading.warning) << "measured again before the half minute was up";
        loop.advance(1);
        EXPECT_TRUE(waitFor(reading.warning));
    }
}

TEST_F(RecordingSpaceWatchTest, anotherPlaceOrNoneDropsTheWarningAtOnce) {
    files.reportAvailableSpace(0);
    watch.watch(place());
    ASSERT_TRUE(waitFor(almostFull("0 minutes")));
    const int before = measured;
    watch.watch(place());
    loop.runUntilIdle();
    EXPECT_EQ(measured, before) << "the same place again is no new watch";

    watch.watch(std::nullopt);
    EXPECT_EQ(watch.warning().get(), std::nullopt);
    files.reportAvailableSpace(600'000'000);
    loop.advance(RecordingSpaceWatch::recheckSeconds * 3);
    // Timers still pending after the place was dropped must run out and not be set again.
    ASSERT_TRUE(loop.runUntil([&] { return loop.pendingTimers() == 0; }, realTimeout));
    EXPECT_EQ(watch.warning().get(), std::nullopt) << "nothing is measured while no place is watched";

    // SetUp creates no folder "two", yet this place is measured at once with the space reported
    // above.
    watch.watch(RecordingSpaceWatch::Place{library / "meetings" / "two", library});
    EXPECT_TRUE(waitFor(low("50 minutes")));
}

}  // namespace
}  // namespace nolt::test
