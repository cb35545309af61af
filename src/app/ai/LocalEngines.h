// This computer's own engines as the AI client reaches them for the choices that never leave
// it, Ollama's aside: the speech engines (onDevice, systemSpeechAnalyzer, whisper) transcribe,
// the built-in writer and the subscription tools write. This computer's engines answer it
// (LocalAIEngines); its stand-in says the choice's engine is not set up.
//
// Threads: Tasks started on the loop's thread; calls may overlap.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"
#include "core/model/TranscriptionLanguage.h"
#include "core/model/TranscriptionResult.h"

namespace nolt {

class LocalEngines {
public:
    virtual ~LocalEngines() = default;

    virtual Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path file, ModelChoice choice,
                                                                         TranscriptionLanguage language,
                                                                         std::vector<std::string> vocabulary) = 0;
    // The instructions as the system's part, `user` as the material.
    virtual Task<std::expected<AIResult, AIError>> write(std::string instructions, std::string user,
                                                         ModelChoice choice) = 0;

    // What the client holds until this computer's engines are linked: every call fails as not
    // set up.
    static LocalEngines& standIn();
};

}  // namespace nolt
