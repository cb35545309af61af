// The recognizer of one live source for one run of its pipeline: started once (which may load
// a model and take a while), then fed 16 kHz mono samples in order, each block with its start
// on the session clock at a jump in the audio and without one when it follows the block before;
// it answers its volatile and final results as they become known. finish() ends the input and
// answers the last results.
//
// Threads: one pipeline thread calls everything, one call at a time.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "app/live/LivePauseReason.h"
#include "app/live/LiveTranscript.h"

namespace nolt {

class LiveRecognizer {
public:
    virtual ~LiveRecognizer() = default;

    [[nodiscard]] virtual std::expected<void, LivePauseReason> start() = 0;
    // Appends the results that became known to `results`.
    [[nodiscard]] virtual std::expected<void, LivePauseReason> append(std::span<const float> samples,
                                                                      std::optional<double> start,
                                                                      std::vector<LiveRecognizerResult>& results) = 0;
    virtual void finish(std::vector<LiveRecognizerResult>& results) = 0;
};

}  // namespace nolt
