/*
 * Supplies the engine used before a real client is linked: both calls fail as not set up, always
 * naming Ollama because no choice is passed in.
 */
#include "app/ai/OllamaEngine.h"

namespace nolt {

OllamaEngine& OllamaEngine::standIn() {
    struct NotSetUp final : OllamaEngine {
        Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path, std::string) override {
            co_return std::unexpected(AIError::notSetUp(AIProvider::ollama));
        }
        Task<std::expected<AIResult, AIError>> enhance(std::string, std::string, std::string) override {
            co_return std::unexpected(AIError::notSetUp(AIProvider::ollama));
        }
    };
    // One stateless instance, made on first use and shared by every caller.
    static NotSetUp notSetUp;
    return notSetUp;
}

}  // namespace nolt
