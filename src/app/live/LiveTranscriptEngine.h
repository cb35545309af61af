// What makes the live recognizers of one recording: it says what its speech engine can do for
// the recording's language, and makes one recognizer per source start.
//
// Threads: the main thread.
#pragma once

#include <expected>
#include <memory>

#include "app/live/LiveRecognizer.h"
#include "app/live/LiveTranscriptPhase.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

class LiveTranscriptEngine {
public:
    virtual ~LiveTranscriptEngine() = default;

    virtual LiveModelAvailability checkAvailability() = 0;
    // Cheap: a recognizer loads its model when its pipeline starts it.
    [[nodiscard]] virtual std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> makeRecognizer(
        const AudioArtifact::Source& source) = 0;
};

}  // namespace nolt
