#include "app/speech/PassageIssues.h"

namespace nolt {

bool PassageIssues::markPassageIssue(PassageProblem kind, const TranscriptSegment& segment, const UUID& meetingID) {
    const Meeting* stored = store_.meeting(meetingID);
    if (!stored) return false;
    // Described from the meeting as it was before the mark, which the mark does not change.
    PassageFeedbackContext context = PassageFeedbackContext::make(kind, segment, *stored);
    const Timestamp now = clock_.now();
    store_.modify(
        meetingID,
        [&](Meeting& meeting) {
            meeting.passageIssues.push_back(PassageIssue{.segmentID = segment.id, .kind = kind, .markedAt = now});
        },
        MeetingStore::SaveTiming::immediate);
    passageFeedback.set(std::move(context));
    return true;
}

}  // namespace nolt
