// What the feedback window receives about a passage marked as wrong. It keeps apart what may
// leave the computer by default (safeDescription: the problem, the track, the meeting time,
// the capture receipt and counts of spelling hints, never a word of the passage or a hint)
// from what goes into a report only when the person chooses to include the passage's words
// (excerpt and hintsDescription). A plain value: any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/Meeting.h"
#include "core/model/PassageProblem.h"
#include "core/model/TranscriptSegment.h"

namespace nolt {

struct PassageFeedbackContext {
    PassageProblem kind = PassageProblem::wrongWords;
    std::string source;                                    // the passage's track ("microphone", "system", "imported")
    double seconds = 0;                                    // the passage's start on the meeting clock
    std::string excerpt;                                   // the passage's words, verbatim
    std::optional<std::string> receipt;                    // the last capture run's receipt, in one line
    std::optional<std::vector<std::string>> vocabulary;    // the hints the transcription was given
    std::optional<std::vector<std::string>> boostedTerms;  // what the spelling helper wrote in

    // The context of `segment` of `meeting` (as stored when it was marked).
    static PassageFeedbackContext make(PassageProblem kind, const TranscriptSegment& segment, const Meeting& meeting);

    // What the spelling helper did, in counts only.
    std::string helperSummary() const;
    std::string safeDescription() const;
    // The hints and the terms written in; none without hints.
    std::optional<std::string> hintsDescription() const;

    bool operator==(const PassageFeedbackContext&) const = default;
};

}  // namespace nolt
