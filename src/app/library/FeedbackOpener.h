// Opens the "Send Feedback" window, which offers what is pending: the crash prompt's report of
// the last run, or the passage marked last. The crash prompt and the meeting detail's passage
// marks ask it; the composition answers it with the feedback window.
//
// Threads: main thread.
#pragma once

namespace nolt {

class FeedbackOpener {
public:
    virtual ~FeedbackOpener() = default;

    virtual void openFeedback() = 0;
};

}  // namespace nolt
