#include "app/ai/APIKeyProviderInfo.h"

#include <array>

namespace nolt {

namespace {

const std::array<APIKeyProviderInfo, 4> kProviders = {{
    {AIProvider::openAI, "https://platform.openai.com/api-keys", "Starts with sk-", "sk-", "gpt-4.1-mini",
     "Fast and inexpensive, with a long context for hour-long meetings.", "gpt-4o-mini-transcribe"},
    {AIProvider::anthropic, "https://console.anthropic.com/settings/keys", "Starts with sk-ant-", "sk-ant-",
     "claude-opus-5", "Careful with who said what and good at leaving out what wasn't said.", std::nullopt},
    {AIProvider::gemini, "https://aistudio.google.com/app/apikey", "Starts with AIza", "AIza", "gemini-2.5-flash",
     "Very long context at a low price; a free tier is available.", std::nullopt},
    {AIProvider::groq, "https://console.groq.com/keys", "Starts with gsk_", "gsk_", "llama-3.3-70b-versatile",
     "Very fast responses; also offers low-cost transcription.", "whisper-large-v3-turbo"},
}};

}  // namespace

std::span<const APIKeyProviderInfo> APIKeyProviderInfo::all() { return kProviders; }

std::optional<APIKeyProviderInfo> APIKeyProviderInfo::info(AIProvider provider) {
    for (const APIKeyProviderInfo& row : kProviders) {
        if (row.provider == provider) return row;
    }
    return std::nullopt;
}

}  // namespace nolt
