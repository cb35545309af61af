// What a live source pipeline reports: a recognizer result, its one ending (failed or
// finished), or that its recognizer started. A plain value.
#pragma once

#include "app/live/LivePauseReason.h"
#include "app/live/LiveTranscript.h"

namespace nolt {

struct LivePipelineEvent {
    enum class Kind { result, failed, ready, finished };

    Kind kind = Kind::ready;
    LiveRecognizerResult result;  // for result
    LivePauseReason reason;       // for failed

    bool operator==(const LivePipelineEvent&) const = default;
};

}  // namespace nolt
