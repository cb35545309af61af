#include "core/base/ManualClock.h"
#include "core/base/SystemClock.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(ManualClock, AdvanceMovesBothClocksAndSetMovesOnlyTheWallClock) {
    ManualClock clock(Timestamp(1000), 50);
    clock.advance(2.5);
    EXPECT_EQ(clock.now(), Timestamp(1002.5));
    EXPECT_EQ(clock.monotonicSeconds(), 52.5);

    // A wall-clock step backwards (a user or a time server) leaves intervals intact.
    clock.set(Timestamp(10));
    EXPECT_EQ(clock.now(), Timestamp(10));
    EXPECT_EQ(clock.monotonicSeconds(), 52.5);
}

TEST(SystemClock, ReadsTheSystemsWallClockOnTheReferenceEpoch) {
    SystemClock clock;
    double unixNow = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(clock.now().unixSeconds(), unixNow, 5.0);
    double first = clock.monotonicSeconds();
    EXPECT_LE(first, clock.monotonicSeconds());
}

}  // namespace
}  // namespace nolt
