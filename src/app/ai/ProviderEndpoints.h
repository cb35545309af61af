// Where the four cloud providers are reached: each provider's API base, the part of its URL
// that every path of its API follows. The defaults are the providers' public HTTPS hosts;
// tests point them at a loopback server. A plain value.
#pragma once

#include <optional>
#include <string>

#include "core/model/AIProvider.h"

namespace nolt {

struct ProviderEndpoints {
    std::string openAI = "https://api.openai.com/v1";
    std::string groq = "https://api.groq.com/openai/v1";
    std::string anthropic = "https://api.anthropic.com";
    std::string gemini = "https://generativelanguage.googleapis.com";

    // The base of a cloud provider; none for every other provider.
    std::optional<std::string> base(AIProvider provider) const;
};

}  // namespace nolt
