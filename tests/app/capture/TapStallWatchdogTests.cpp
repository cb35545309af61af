/*
 * Passes times in by hand to check when silence counts as a stall, and how long rebuilds and
 * retries wait.
 */
#include "app/capture/TapStallWatchdog.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Action = TapStallWatchdog::Action;

TEST(TapStallWatchdog, rebuildsThreeTimesWithGrowingDelaysThenGivesUpUntilReset) {
    TapStallWatchdog watchdog{100};
    EXPECT_EQ(watchdog.check(102), Action{});  // exactly 2 s is no stall
    EXPECT_EQ(watchdog.check(102.001), (Action{Action::Kind::rebuild, 0.2}));
    // No sound or reset came in between, so each further check counts as another stall and moves
    // to the next delay.
    EXPECT_EQ(watchdog.check(103), (Action{Action::Kind::rebuild, 2}));
    EXPECT_EQ(watchdog.check(104), (Action{Action::Kind::rebuild, 4}));
    EXPECT_EQ(watchdog.check(105), (Action{Action::Kind::giveUp, 0}));
    EXPECT_EQ(watchdog.check(200), Action{});
    watchdog.reset(200);
    // The silence is measured from the reset, 2.5 s here, and the delays start over at 0.2.
    EXPECT_EQ(watchdog.check(202.5), (Action{Action::Kind::rebuild, 0.2}));
    EXPECT_EQ(TapStallWatchdog::notArrivingMessage(),
              "System audio isn't arriving. Nolt restarted it 3 times without getting any sound and has stopped "
              "trying; your microphone is still recording. Changing the output device tries again.");
}

TEST(TapStallWatchdog, retryDelaysDoubleUpToTenSeconds) {
    // The delay is 0.25 s doubled per failure: five give 8, six would give 16 and are held at 10.
    const std::pair<int, double> cases[] = {{0, 0.25}, {1, 0.5}, {2, 1}, {3, 2}, {4, 4}, {5, 8}, {6, 10}, {40, 10}};
    for (const auto& [failures, delay] : cases) EXPECT_DOUBLE_EQ(captureRetryDelay(failures), delay) << failures;
}

}  // namespace
}  // namespace nolt
