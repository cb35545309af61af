// The four providers that take an API key: where a key is made, what one looks like, and
// which models the app uses with it and why. Compile-time facts: any thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/model/AIProvider.h"

namespace nolt {

struct APIKeyProviderInfo {
    AIProvider provider;
    std::string_view keyPage;
    std::string_view keyHint;
    std::optional<std::string_view> expectedPrefix;
    std::string_view defaultModel;
    std::string_view why;
    std::optional<std::string_view> transcriptionModel;

    // OpenAI, Anthropic, Gemini, Groq, in this order.
    static std::span<const APIKeyProviderInfo> all();
    static std::optional<APIKeyProviderInfo> info(AIProvider provider);

    bool operator==(const APIKeyProviderInfo&) const = default;
};

}  // namespace nolt
