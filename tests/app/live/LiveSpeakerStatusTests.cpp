// The words the live speaker controls show for each phase, in the full form and the compact one.
#include <gtest/gtest.h>

#include "app/live/LiveSpeakerStatus.h"

namespace nolt::test {
namespace {

using SpeakerPhase = LiveSpeakerController::Phase::Kind;

TEST(LiveSpeakerStatus, eachPhaseHasItsSentenceAndItsCompactWord) {
    struct Row {
        LiveSpeakerController::Phase phase;
        std::string text;
        std::string compact;
    };
    const std::vector<Row> rows{
        {{SpeakerPhase::off, ""}, "Off — saves processing power", ""},
        {{SpeakerPhase::waiting, ""}, "Ready for the next recording", "Next recording"},
        {{SpeakerPhase::preparing, ""}, "Preparing live speaker guesses…", ""},
        {{SpeakerPhase::live, ""}, "Probable voices · up to 4 · a few seconds behind", "≤4 voices · beta"},
        {{SpeakerPhase::paused, LiveSpeakerController::kBehind}, LiveSpeakerController::kBehind, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LiveSpeakerStatus::text(row.phase), row.text);
        EXPECT_EQ(LiveSpeakerStatus::compactText(row.phase), row.compact);
    }
}

}  // namespace
}  // namespace nolt::test
