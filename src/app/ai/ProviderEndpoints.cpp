#include "app/ai/ProviderEndpoints.h"

namespace nolt {

std::optional<std::string> ProviderEndpoints::base(AIProvider provider) const {
    switch (provider.value()) {
        case AIProvider::openAI: return openAI;
        case AIProvider::groq: return groq;
        case AIProvider::anthropic: return anthropic;
        case AIProvider::gemini: return gemini;
        default: return std::nullopt;
    }
}

}  // namespace nolt
