// One passage found by transcript search, with its time on the meeting clock and its score.
// Its identity is the passage's. A plain value for any thread.
#pragma once

#include "core/model/TranscriptSegment.h"

namespace nolt {

struct TranscriptHit {
    TranscriptSegment segment;  // copied
    double meetingSeconds = 0;
    // The share of the query's terms found as words, plus 0.5 when the whole query appears in
    // the text; 0 for every hit of an empty query.
    double score = 0;

    const UUID& id() const { return segment.id; }

    bool operator==(const TranscriptHit&) const = default;
};

}  // namespace nolt
