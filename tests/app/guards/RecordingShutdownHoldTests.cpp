// The shutdown hold over a session guard that keeps each reason it was asked with: nothing is
// asked while nothing records, and a recording's start asks with the sentence logind shows.
#include "app/guards/RecordingShutdownHold.h"

#include <gtest/gtest.h>

#include "support/platform/FakeSessionGuard.h"

namespace nolt {
namespace {

TEST(RecordingShutdownHold, ARecordingsStartAsksLogindToWaitWithItsReason) {
    test::FakeSessionGuard session;
    Published<std::optional<UUID>> active{std::nullopt};
    Published<std::optional<UUID>> stopping{std::nullopt};
    RecordingShutdownHold hold(session, active, stopping);
    EXPECT_TRUE(session.reasons.empty());

    active.set(UUID());
    EXPECT_EQ(session.reasons, std::vector<std::string>{"Nolt is saving the recording in progress."});
}

}  // namespace
}  // namespace nolt
