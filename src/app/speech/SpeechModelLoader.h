// What the speech models' preparation asks of the on-device transcriber: to load a model version
// ("v2" or "v3") and to ready the spelling helper over a version's model, reporting progress; the
// transcriber keeps what it loaded. Met by src/app/speech/LocalWhisperTranscriber.h.
//
// Threads: called on the main loop's thread; progress may be reported from any thread.
#pragma once

#include <expected>
#include <string>

#include "app/ai/AIError.h"
#include "app/speech/WhisperPreparationStep.h"
#include "core/async/Task.h"

namespace nolt {

class SpeechModelLoader {
public:
    virtual ~SpeechModelLoader() = default;

    virtual Task<std::expected<void, AIError>> prepare(std::string model, WhisperPreparationProgress progress) = 0;
    // On this system the helper is the version's model itself.
    virtual Task<std::expected<void, AIError>> prepareSpellingHelper(std::string model,
                                                                     WhisperPreparationProgress progress) = 0;
};

}  // namespace nolt
