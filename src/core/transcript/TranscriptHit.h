// One passage found by transcript search, with its time on the meeting clock and its score.
// Its identity is the passage's, which it points at in the meeting searched: the meeting must
// outlive the hit, so that a list of hundreds of thousands of hits holds no copy of a passage.
// A plain value for any thread; hits compare by the passages they point at.
#pragma once

#include "core/model/TranscriptSegment.h"

namespace nolt {

struct TranscriptHit {
    const TranscriptSegment* passage = nullptr;
    double meetingSeconds = 0;
    // The share of the query's terms found as words, plus 0.5 when the whole query appears in
    // the text; 0 for every hit of an empty query.
    double score = 0;

    const TranscriptSegment& segment() const { return *passage; }
    const UUID& id() const { return passage->id; }

    bool operator==(const TranscriptHit& other) const {
        return (passage == other.passage || (passage && other.passage && *passage == *other.passage)) &&
               meetingSeconds == other.meetingSeconds && score == other.score;
    }
};

}  // namespace nolt
