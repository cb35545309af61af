/*
 * Replaces the text of one passage and brings what depends on it into line: the revision list, the
 * evidence links and the rendered transcript. All checks come before the first change, so a
 * refusal leaves the meeting as it was.
 */
#include "core/transcript/MeetingPassages.h"

#include "core/model/Meeting.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>

namespace nolt::MeetingPassages {

bool acceptPassageText(Meeting& meeting, std::string_view text, const UUID& segmentID, std::string_view engine,
                       Timestamp at) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    if (trimmed.empty()) {
        return false;
    }
    const auto passage = std::find_if(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                                      [&](const TranscriptSegment& segment) { return segment.id == segmentID; });
    if (passage == meeting.transcriptSegments.end() || passage->text == trimmed) {
        return false;
    }
    // Must precede the assignment below, which overwrites the text saved here as previousText.
    // MeetingTermContext::record later searches these revisions for proof that a term was
    // corrected.
    meeting.passageRevisions.push_back(PassageRevision{.segmentID = segmentID,
                                                       .previousText = passage->text,
                                                       .acceptedText = std::string(trimmed),
                                                       .engine = std::string(engine),
                                                       .changedAt = at});
    passage->text = trimmed;
    for (EvidenceLink& link : meeting.evidenceLinks) {
        if (link.segmentID == segmentID) {
            link.orphanedAt = at;
        }
    }
    // Rendered last, so that the transcript is built from the new passage text.
    meeting.generatedTranscript = TranscriptTimeline::render(meeting);
    return true;
}

}  // namespace nolt::MeetingPassages
