// Problems a person marks on a transcript passage: kept on the meeting, described for the
// feedback window.
#include "app/pipeline/AppModel.h"

namespace nolt {

bool AppModel::markPassageIssue(PassageProblem kind, const TranscriptSegment& segment, const UUID& meetingID) {
    MeetingStore& store = services_.store;
    const Meeting* stored = store.meeting(meetingID);
    if (!stored) return false;
    // Described from the meeting as it was before the mark, which the mark does not change.
    PassageFeedbackContext context = PassageFeedbackContext::make(kind, segment, *stored);
    const Timestamp now = services_.loop.clock().now();
    store.modify(
        meetingID,
        [&](Meeting& meeting) {
            meeting.passageIssues.push_back(PassageIssue{.segmentID = segment.id, .kind = kind, .markedAt = now});
        },
        MeetingStore::SaveTiming::immediate);
    passageFeedback.set(std::move(context));
    return true;
}

}  // namespace nolt
