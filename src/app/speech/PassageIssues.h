// Problems a person marks on a transcript passage: each mark is kept on the meeting, saved at
// once, and described for the feedback window (passageFeedback, the context of the last mark).
//
// Threads: the main loop's thread only. The store must outlive the marks.
#pragma once

#include <optional>

#include "app/base/Published.h"
#include "app/speech/PassageFeedbackContext.h"
#include "app/store/MeetingStore.h"
#include "core/base/Clock.h"

namespace nolt {

class PassageIssues {
public:
    PassageIssues(MeetingStore& store, const Clock& clock) : store_(store), clock_(clock) {}
    PassageIssues(const PassageIssues&) = delete;
    PassageIssues& operator=(const PassageIssues&) = delete;

    // What the feedback window is given about the passage marked last.
    Published<std::optional<PassageFeedbackContext>> passageFeedback;
    // Saves the problem on the meeting at once and publishes its context; false, changing
    // nothing, when the store holds no meeting `meetingID`.
    bool markPassageIssue(PassageProblem kind, const TranscriptSegment& segment, const UUID& meetingID);

private:
    MeetingStore& store_;
    const Clock& clock_;
};

}  // namespace nolt
