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

std::string ProviderEndpoints::origin(const std::string& base) {
    const std::size_t scheme = base.find("://");
    const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t path = base.find('/', from);
    return path == std::string::npos ? base : base.substr(0, path);
}

}  // namespace nolt
