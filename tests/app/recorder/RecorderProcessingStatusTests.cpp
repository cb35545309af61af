// The processing place of a handed-off meeting: being processed, waiting at each place of the
// queue (the first waiting meeting is 1), or not in the queue at all.
#include <gtest/gtest.h>

#include "app/recorder/RecorderProcessingStatus.h"

namespace nolt {
namespace {

TEST(RecorderProcessingStatus, tellsWhetherTheMeetingIsProcessedOrItsPlaceInLine) {
    const UUID meeting = *UUID::parse("5A1E0000-0000-4000-8000-000000000001");
    const UUID other = *UUID::parse("5A1E0000-0000-4000-8000-000000000002");
    const UUID third = *UUID::parse("5A1E0000-0000-4000-8000-000000000003");
    struct Case {
        const char* name;
        std::optional<UUID> current;
        std::vector<UUID> pending;
        std::optional<RecorderProcessingStatus> expected;
    };
    const std::string help(RecorderProcessingStatus::queuedHelp);
    const std::vector<Case> cases{
        {"processed now", meeting, {other}, RecorderProcessingStatus{"Processing on this computer", "star", ""}},
        {"first in line",
         other,
         {meeting, third},
         RecorderProcessingStatus{"Queued for on-device processing · 1 in line", "clock", help}},
        {"third in line",
         std::nullopt,
         {other, third, meeting},
         RecorderProcessingStatus{"Queued for on-device processing · 3 in line", "clock", help}},
        {"another is processed", other, {third}, std::nullopt},
        {"an empty queue", std::nullopt, {}, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(RecorderProcessingStatus::of(meeting, test.current, test.pending), test.expected);
    }
}

}  // namespace
}  // namespace nolt
