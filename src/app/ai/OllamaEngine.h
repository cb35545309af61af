// The local Ollama service as the AI client reaches it for the Ollama choices: a recording with
// the choice's model (no language, no vocabulary), and notes from the instructions, the meeting
// text and the model, each result or error returned unchanged. The Ollama client answers it
// (OllamaClient); its stand-in says the service is not set up.
//
// Threads: Tasks awaited on any loop; calls may overlap.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "core/async/Task.h"
#include "core/model/TranscriptionResult.h"

namespace nolt {

class OllamaEngine {
public:
    virtual ~OllamaEngine() = default;

    virtual Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path file,
                                                                         std::string model) = 0;
    virtual Task<std::expected<AIResult, AIError>> enhance(std::string instructions, std::string source,
                                                           std::string model) = 0;

    // What the client holds until the Ollama client is linked: every call fails as not set up.
    static OllamaEngine& standIn();
};

}  // namespace nolt
