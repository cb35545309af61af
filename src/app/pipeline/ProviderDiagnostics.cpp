/*
 * Maps a provider to a fixed text for the log through one switch, without building strings at run
 * time.
 */
#include "app/pipeline/ProviderDiagnostics.h"

namespace nolt {

// Log values are literals; these are the names AIProvider::displayName gives.
DiagnosticValue diagnosticValue(AIProvider provider) {
    // The texts repeat the display names by hand, so a renamed provider must be changed in both
    // places. A value without a case here is logged as "other".
    switch (provider.value()) {
        case AIProvider::onDevice: return DiagnosticValue::token("On-device (PocketSphinx)");
        // Shares its text with onDevice, so a log line does not tell these two apart.
        case AIProvider::systemSpeechAnalyzer: return DiagnosticValue::token("On-device (PocketSphinx)");
        case AIProvider::whisper: return DiagnosticValue::token("On-device (whisper.cpp)");
        case AIProvider::ollama: return DiagnosticValue::token("Ollama (local)");
        case AIProvider::embeddedLlama: return DiagnosticValue::token("On-device writing (built in)");
        case AIProvider::systemLanguageModel: return DiagnosticValue::token("On-device writing (system model)");
        case AIProvider::openAI: return DiagnosticValue::token("OpenAI");
        case AIProvider::anthropic: return DiagnosticValue::token("Anthropic");
        case AIProvider::gemini: return DiagnosticValue::token("Gemini");
        case AIProvider::groq: return DiagnosticValue::token("Groq");
        case AIProvider::claudeSubscription: return DiagnosticValue::token("Claude subscription");
        case AIProvider::codexSubscription: return DiagnosticValue::token("Codex (ChatGPT sign-in)");
    }
    return DiagnosticValue::token("other");
}

}  // namespace nolt
