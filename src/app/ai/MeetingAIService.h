// The app model's AI service: one transcription of a saved recording, one writing request.
// The app gives it the AI client (AIClientService); tests give it engines that answer at once.
// Every failure is an AIError with its sentence.
//
// Threads: the members are Tasks awaited on the app's loop; what they run elsewhere is theirs.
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

class MeetingAIService {
public:
    virtual ~MeetingAIService() = default;

    virtual Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path file, ModelChoice choice,
                                                                         TranscriptionLanguage language,
                                                                         std::vector<std::string> vocabulary) = 0;
    virtual Task<std::expected<AIResult, AIError>> complete(std::string instructions, std::string user,
                                                            ModelChoice choice) = 0;
};

}  // namespace nolt
