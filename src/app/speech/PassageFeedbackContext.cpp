/*
 * Gathers what is known about a marked passage into one value and words it for a report. make()
 * copies the facts out of the meeting, so the context no longer depends on it; the text functions
 * then read only those copies. Whether the two term lists are absent or merely empty carries
 * meaning from make() through to the wording.
 */
#include "app/speech/PassageFeedbackContext.h"

#include <algorithm>

#include "core/capture/CaptureReceipt.h"
#include "core/text/AudioTimeText.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt {

namespace {

std::string joined(const std::vector<std::string>& terms) {
    std::string out;
    for (const std::string& term : terms) {
        if (!out.empty()) out += ", ";
        out += term;
    }
    return out;
}

}  // namespace

PassageFeedbackContext PassageFeedbackContext::make(PassageProblem kind, const TranscriptSegment& segment,
                                                    const Meeting& meeting) {
    PassageFeedbackContext context{kind, segment.source.rawValue, TranscriptTimeline::meetingSeconds(segment, meeting),
                                   segment.text};
    if (!meeting.captureRuns.empty()) {
        const CaptureReceipt receipt(meeting.captureRuns.back());
        context.receipt = receipt.headline();
        if (receipt.trackSummary) *context.receipt += " · " + *receipt.trackSummary;
    }
    // The first record made from the segment's own audio is used. Without one both lists stay
    // absent, which helperSummary() words as "no hints given".
    const auto record =
        std::find_if(meeting.transcriptionRecords.begin(), meeting.transcriptionRecords.end(),
                     [&](const TranscriptionRecord& r) { return r.audioArtifactID == segment.audioArtifactID; });
    if (record != meeting.transcriptionRecords.end()) {
        context.vocabulary = record->vocabulary;
        context.boostedTerms = record->boostedTerms;
    }
    return context;
}

std::string PassageFeedbackContext::helperSummary() const {
    // An empty list means the helper ran without effect, an absent one that it did not run. This
    // comes before the look at the vocabulary: with 12 hints and no list the result is "did not
    // run (12 hints given)".
    if (boostedTerms) {
        if (boostedTerms->empty()) return "ran, changed nothing";
        return "changed " + std::to_string(boostedTerms->size()) + " term(s)";
    }
    if (!vocabulary || vocabulary->empty()) return "no hints given";
    return "did not run (" + std::to_string(vocabulary->size()) + " hints given)";
}

std::string PassageFeedbackContext::safeDescription() const {
    // Hints enter this text only as the counts from helperSummary(); adding the excerpt or
    // joined() terms here would break the promise of the header.
    std::string text = "Passage issue: " + std::string(kind.title()) + "\nTrack: " + source +
                       "\nMeeting time: " + AudioTimeText::clock(seconds);
    if (receipt) text += "\nCapture receipt: " + *receipt;
    text += "\nSpelling helper: " + helperSummary();
    return text;
}

std::optional<std::string> PassageFeedbackContext::hintsDescription() const {
    if (!vocabulary || vocabulary->empty()) return std::nullopt;
    std::string text = "Spelling hints for this part: " + joined(*vocabulary);
    if (boostedTerms && !boostedTerms->empty()) text += "\nSpelling helper wrote in: " + joined(*boostedTerms);
    return text;
}

}  // namespace nolt
