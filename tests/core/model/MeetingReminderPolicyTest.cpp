/*
 * Runs shouldOfferStop over a table of moments around a scheduled end at 10:00, with at() turning
 * clock times into timestamps.
 */
#include "core/model/MeetingReminderPolicy.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// 10:00 on an arbitrary day, as seconds.
const Timestamp kTen(800'006'400);

// Hours count from ten, so earlier times come out negative: at(9, 30, 0) is kTen - 3600 + 1800.
Timestamp at(int hours, int minutes, int seconds) { return kTen + (hours - 10) * 3600.0 + minutes * 60.0 + seconds; }

TEST(MeetingReminderPolicyTest, OfferComesAfterGraceOnceTheRoomIsQuiet) {
    struct Case {
        Timestamp recordingStarted;
        std::optional<Timestamp> lastAudibleAt;
        Timestamp now;
        bool offer;
    };
    // The offer needs five minutes since the later of scheduled end and recording start, and two
    // minutes since the last sound. A start at 10:03 gives 10:08; a sound at 10:04 gives 10:06.
    const std::vector<Case> cases = {
        {at(9, 0, 0), at(9, 30, 0), at(10, 4, 59), false},
        {at(9, 0, 0), at(9, 30, 0), at(10, 5, 0), true},
        {at(9, 0, 0), at(10, 4, 0), at(10, 5, 59), false},
        {at(9, 0, 0), at(10, 4, 0), at(10, 6, 0), true},
        {at(10, 3, 0), std::nullopt, at(10, 7, 59), false},
        {at(10, 3, 0), std::nullopt, at(10, 8, 0), true},
        // A clock step put the last sound after now.
        {at(9, 0, 0), at(11, 0, 0), at(10, 30, 0), false},
        {at(9, 0, 0), at(9, 30, 0), at(9, 59, 0), false},
    };
    for (const Case& c : cases) {
        const MeetingEndCandidate candidate{UUID::random(), kTen, c.recordingStarted, c.lastAudibleAt};
        EXPECT_EQ(MeetingReminderPolicy::shouldOfferStop(candidate, c.now), c.offer)
            << (c.now - kTen) << " s after the scheduled end";
    }
}

}  // namespace
}  // namespace nolt
