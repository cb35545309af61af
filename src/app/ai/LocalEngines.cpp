/*
 * Supplies the engine that stands in until real ones are linked: both calls finish with a
 * not-set-up error naming the provider of the choice they were given, and neither touches its
 * other arguments.
 */
#include "app/ai/LocalEngines.h"

namespace nolt {

LocalEngines& LocalEngines::standIn() {
    struct NotSetUp final : LocalEngines {
        Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path, ModelChoice choice,
                                                                     TranscriptionLanguage,
                                                                     std::vector<std::string>) override {
            co_return std::unexpected(AIError::notSetUp(choice.provider()));
        }
        Task<std::expected<AIResult, AIError>> write(std::string, std::string, ModelChoice choice) override {
            co_return std::unexpected(AIError::notSetUp(choice.provider()));
        }
    };
    // Created once, on the first call, and shared by every caller; it has no state, so overlapping
    // calls do not affect each other.
    static NotSetUp notSetUp;
    return notSetUp;
}

}  // namespace nolt
