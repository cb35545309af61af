// The facts of a run as this computer gives them, without an app around them: what a feedback
// report carries when no library, update or setting is made. Main thread, as the window that
// asks.
#pragma once

#include "app/feedback/FeedbackFacts.h"

namespace nolt {

class FakeFeedbackFacts final : public FeedbackFacts {
public:
    FeedbackSnapshot snapshot() const override { return FeedbackSnapshot::ofThisComputer(); }
};

}  // namespace nolt
