// Where the four cloud providers are reached: each provider's API base, the part of its URL
// that every path of its API follows. The defaults are the providers' public HTTPS hosts; a
// deployment may name another base in the environment variables the providers' own tools
// read (a company gateway, a compatible server on this computer), which the key panel then
// names to the person. A plain value.
#pragma once

#include <functional>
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

    // The public bases with those that OPENAI_BASE_URL and ANTHROPIC_BASE_URL name, read
    // through `variable`. A base is taken only over HTTPS, or over plain HTTP to this computer
    // itself (127.0.0.1, [::1], localhost), so a key never crosses a network in clear; any
    // other text is ignored. A trailing "/" is dropped.
    static ProviderEndpoints fromEnvironment(const std::function<const char*(const char*)>& variable);
    // The variable that moved `provider` off its public base; none while it is on it.
    std::optional<std::string> movedBy(AIProvider provider) const;
};

}  // namespace nolt
