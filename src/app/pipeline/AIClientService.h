// The app model's AI service over the app's AI client, which sends each request to the engine
// its choice names (cloud providers, the speech engines and writers on this computer).
// Threads: as the client's; the client must outlive the service.
#pragma once

#include "app/ai/AIClient.h"
#include "app/ai/MeetingAIService.h"

namespace nolt {

class AIClientService final : public MeetingAIService {
public:
    explicit AIClientService(AIClient& client) : client_(client) {}

    Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path file, ModelChoice choice,
                                                                 TranscriptionLanguage language,
                                                                 std::vector<std::string> vocabulary) override {
        return client_.transcribe(std::move(file), std::move(choice), std::move(language), std::move(vocabulary));
    }
    Task<std::expected<AIResult, AIError>> complete(std::string instructions, std::string user,
                                                    ModelChoice choice) override {
        return client_.complete(std::move(instructions), std::move(user), std::move(choice));
    }

private:
    AIClient& client_;
};

}  // namespace nolt
