// What a transcriber (a cloud provider, a local model service or an engine on this machine)
// returns for one audio file, between the transcriber and the meeting's transcription step.
// In memory only: never stored and never compared. A plain value: any thread.
#pragma once

#include "core/model/TranscriptionLanguage.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {

// One timed span of a result, in seconds from the start of the transcribed file.
struct TimedText {
    double startSeconds = 0;
    double endSeconds = 0;
    std::string text;
};

struct TranscriptionResult {
    // The full transcript text of the file.
    std::string text;
    // The timed spans in order; empty when the transcriber gives no timing.
    std::vector<TimedText> timedSpans;
    // The vocabulary terms the engine boosted; absent when it does no boosting.
    std::optional<std::vector<std::string>> boostedTerms;
    // The language the transcriber used or detected; absent when it reports none.
    std::optional<TranscriptionLanguage> language;
};

}  // namespace nolt
