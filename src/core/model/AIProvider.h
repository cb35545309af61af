// The closed list of the twelve providers that transcribe recordings and write notes, with the
// fixed facts about each. A provider is stored by its text, which is also its `id`; the texts
// are exact (letter case, spaces and parentheses count). What a person reads may differ from
// the stored text: on this platform the system's speech recognizer is PocketSphinx.
//
// As a JSON value of its own a provider is its text, and a text that names no provider fails;
// a ModelChoice keeps such a text instead. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace nolt {

class AIProvider {
public:
    enum Value {
        onDevice,              // "On-device (Apple Speech)": the system's speech recognizer
        systemSpeechAnalyzer,  // "On-device (Apple SpeechAnalyzer)": the system's speech analyzer
        whisper,               // "On-device (Parakeet)": the Whisper speech model on this machine
        ollama,                // "Ollama (local)": a local Ollama service
        embeddedLlama,         // "On-device writing (built in)": the built-in writer, nolt-llm
        systemLanguageModel,   // "On-device writing (Apple Intelligence)": the system's language model
        openAI,                // "OpenAI"
        anthropic,             // "Anthropic"
        gemini,                // "Gemini"
        groq,                  // "Groq"
        claudeSubscription,    // "Claude subscription", through its command-line tool
        codexSubscription,     // "Codex (ChatGPT sign-in)", through the Codex command-line tool
    };

    constexpr AIProvider(Value value) : value_(value) {}

    // The provider whose stored text equals `text` exactly (no trimming, no case folding).
    static std::optional<AIProvider> fromText(std::string_view text);
    // The twelve providers in the order above, the order of every list of providers.
    static std::span<const AIProvider> all();

    constexpr Value value() const { return value_; }
    // The stored text, also the provider's identity.
    std::string_view id() const;
    // The name shown to a person: what does the work on this platform.
    std::string_view displayName() const;

    // The provider's work leaves this machine.
    bool sendsDataOffDevice() const;
    // One of the three speech engines that run on this machine.
    bool isLocalSpeech() const;
    bool supportsTranscription() const;
    bool supportsWriting() const;
    // Needs an API key that the person stores (the four cloud services).
    bool requiresAPIKey() const;
    // The model a choice gets when the person picks this provider.
    std::string_view defaultWritingModel() const;

    [[nodiscard]] static std::expected<AIProvider, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const { writer.string(id()); }

    friend constexpr bool operator==(AIProvider, AIProvider) = default;

private:
    Value value_;
};

}  // namespace nolt
