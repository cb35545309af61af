/*
 * Answers questions about a provider from one constant table with a row per enumerator. The
 * enumerator's number is the row index, so the enum and the table must change together. Reading
 * goes the other way: a text is compared with the stored text of each listed provider until one
 * matches. The views handed out point at constant data and stay valid for the whole run.
 */
#include "core/model/AIProvider.h"

#include "core/json/RecordCoding.h"
#include "core/model/BuiltInSpeechEngine.h"

#include <array>

namespace nolt {

namespace {

// Rows are filled by position, so swapping two of the adjacent flags still compiles and silently
// changes what providers report.
struct Facts {
    std::string_view text;
    // Empty: the stored text.
    std::string_view shown;
    bool sendsDataOffDevice;
    // Not derivable from the other flags: Ollama transcribes and sends nothing off the device, yet
    // is false here.
    bool isLocalSpeech;
    bool supportsTranscription;
    bool supportsWriting;
    bool requiresAPIKey;
    std::string_view defaultWritingModel;
};

// In the order of AIProvider::Value.
constexpr std::array<Facts, 12> kFacts = {{
    // The stored texts are the meeting files' and peers'; the shown names are what runs here:
    // PocketSphinx serves both system speech providers, whisper.cpp the neural model.
    {"On-device (Apple Speech)", builtInSpeechEngineName, false, true, true, false, false, "auto"},
    {"On-device (Apple SpeechAnalyzer)", builtInSpeechEngineName, false, true, true, false, false, "auto"},
    {"On-device (Parakeet)", "On-device (whisper.cpp)", false, true, true, false, false, "v2"},
    {"Ollama (local)", "", false, false, true, true, false, "gemma4:e2b-it-qat"},
    {"On-device writing (built in)", "", false, false, false, true, false, "gemma4-e2b-it-qat"},
    {"On-device writing (Apple Intelligence)", "On-device writing (system model)", false, false, false, true, false,
     "system"},
    {"OpenAI", "", true, false, true, true, true, "gpt-4.1-mini"},
    {"Anthropic", "", true, false, false, true, true, "claude-opus-5"},
    {"Gemini", "", true, false, false, true, true, "gemini-2.5-flash"},
    {"Groq", "", true, false, true, true, true, "llama-3.3-70b-versatile"},
    {"Claude subscription", "", true, false, false, true, false, "sonnet"},
    {"Codex (ChatGPT sign-in)", "", true, false, false, true, false, "gpt-6-sol"},
}};

// fromText searches this list, so a provider left out could not be read back even with a row in
// kFacts.
constexpr std::array<AIProvider, 12> kAll = {
    AIProvider::onDevice,
    AIProvider::systemSpeechAnalyzer,
    AIProvider::whisper,
    AIProvider::ollama,
    AIProvider::embeddedLlama,
    AIProvider::systemLanguageModel,
    AIProvider::openAI,
    AIProvider::anthropic,
    AIProvider::gemini,
    AIProvider::groq,
    AIProvider::claudeSubscription,
    AIProvider::codexSubscription,
};

// The index is not range checked: groq has value 9 and gets kFacts[9], the "Groq" row.
const Facts& facts(AIProvider provider) { return kFacts[static_cast<std::size_t>(provider.value())]; }

}  // namespace

// Only stored texts match: "On-device (Parakeet)" gives whisper, while its shown name "On-device
// (whisper.cpp)" gives nothing.
std::optional<AIProvider> AIProvider::fromText(std::string_view text) {
    for (AIProvider provider : kAll) {
        if (facts(provider).text == text) {
            return provider;
        }
    }
    return std::nullopt;
}

std::span<const AIProvider> AIProvider::all() { return kAll; }

std::string_view AIProvider::id() const { return facts(*this).text; }
// Both system speech providers return the same name, so it cannot serve as a key; id() can.
std::string_view AIProvider::displayName() const {
    const Facts& known = facts(*this);
    return known.shown.empty() ? known.text : known.shown;
}
bool AIProvider::sendsDataOffDevice() const { return facts(*this).sendsDataOffDevice; }
bool AIProvider::isLocalSpeech() const { return facts(*this).isLocalSpeech; }
bool AIProvider::supportsTranscription() const { return facts(*this).supportsTranscription; }
bool AIProvider::supportsWriting() const { return facts(*this).supportsWriting; }
bool AIProvider::requiresAPIKey() const { return facts(*this).requiresAPIKey; }
std::string_view AIProvider::defaultWritingModel() const { return facts(*this).defaultWritingModel; }

std::expected<AIProvider, JSONError> AIProvider::fromJSON(JSONElement element) {
    return RecordCoding::decodeNamedValue<AIProvider>(element, fromText, "the name of a provider");
}

}  // namespace nolt
