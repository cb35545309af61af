/*
 * Copies the parts of a meeting that speaker review depends on into one value, so two moments can
 * be compared with ==; a part left out here would change without being noticed.
 */
#include "app/speakers/SpeakerReviewSnapshot.h"

namespace nolt {

SpeakerReviewSnapshot SpeakerReviewSnapshot::of(const Meeting& meeting, const std::optional<std::string>& yourName) {
    return {.meetingID = meeting.id,
            .captureMode = meeting.captureMode,
            .startedAt = meeting.startedAt,
            .records = meeting.transcriptionRecords,
            .audio = meeting.audio,
            .analyses = meeting.speakerAnalyses,
            .passages = meeting.transcriptSegments,
            .people = meeting.speakers,
            .assignments = meeting.speakerAssignments,
            .yourName = yourName};
}

}  // namespace nolt
