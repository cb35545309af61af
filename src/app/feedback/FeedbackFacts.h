// The facts of this run a feedback report carries (the app's version and copies, the chosen
// providers, the recording route, the update channel, the meeting count): the "Send Feedback"
// window asks for them each time it is shown; the shell answers them (RunFeedbackFacts).
//
// Threads: main thread.
#pragma once

#include "app/feedback/FeedbackReport.h"

namespace nolt {

class FeedbackFacts {
public:
    virtual ~FeedbackFacts() = default;

    virtual FeedbackSnapshot snapshot() const = 0;
};

}  // namespace nolt
