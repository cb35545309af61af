#include "core/index/OrderedPrefetch.h"
#include "core/storage/LibraryMeeting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

namespace nolt {
namespace {

// Meetings read ahead, as a rebuild reads them; none for a meeting that cannot be read.
using MeetingPrefetch = OrderedPrefetch<std::optional<LibraryMeeting>>;

// A meeting whose title is its position; every third position cannot be read.
std::optional<LibraryMeeting> meetingAt(std::size_t index) {
    if (index % 3 == 2) {
        return std::nullopt;
    }
    LibraryMeeting meeting;
    meeting.title = std::to_string(index);
    return meeting;
}

TEST(MeetingPrefetchTest, MeetingsComeBackInOrderWithUnreadableOnesAsNone) {
    MeetingPrefetch prefetch(10, meetingAt, 2);
    for (std::size_t index = 0; index < 10; ++index) {
        const std::optional<LibraryMeeting> meeting = prefetch.next();
        if (index % 3 == 2) {
            EXPECT_FALSE(meeting) << index;
        } else {
            ASSERT_TRUE(meeting) << index;
            EXPECT_EQ(meeting->title, std::to_string(index));
        }
    }
}

TEST(MeetingPrefetchTest, ReadsNoFurtherAheadThanItsDepth) {
    std::atomic<std::size_t> consumed = 0;
    std::atomic<bool> tooFar = false;
    MeetingPrefetch prefetch(
        50,
        [&](std::size_t index) {
            // Waiting meetings plus the one being read.
            if (index > consumed + 3) {
                tooFar = true;
            }
            return meetingAt(index);
        },
        3);
    for (std::size_t index = 0; index < 50; ++index) {
        (void)prefetch.next();
        ++consumed;
    }
    EXPECT_FALSE(tooFar);
}

TEST(MeetingPrefetchTest, StoppingEarlyEndsTheReading) {
    std::atomic<std::size_t> reads = 0;
    {
        MeetingPrefetch prefetch(
            1'000'000,
            [&](std::size_t index) {
                ++reads;
                return meetingAt(index);
            },
            4);
        (void)prefetch.next();
    }
    EXPECT_LT(reads.load(), 10u);
    // Nothing consumed at all, and nothing to read.
    MeetingPrefetch untouched(5, meetingAt);
    MeetingPrefetch empty(0, meetingAt);
}

}  // namespace
}  // namespace nolt
