/*
 * Builds the events and reduces a provider to a coarse kind, so the event carries neither the
 * provider itself nor a model name.
 */
#include "app/pipeline/UsageMetricEvent.h"

namespace nolt {

UsageMetricEvent UsageMetricEvent::transcriptionFinished(AIProvider provider, bool success) {
    return {Kind::transcriptionFinished, engineKind(provider), success, false};
}

UsageMetricEvent UsageMetricEvent::notesFinished(AIProvider provider, bool success) {
    return {Kind::notesFinished, writerKind(provider), success, false};
}

UsageMetricEvent UsageMetricEvent::recordingFinished(bool needsAttention) {
    return {Kind::recordingFinished, {}, true, needsAttention};
}

UsageMetricEvent UsageMetricEvent::calendarConnection(std::string_view provider, std::string_view outcome) {
    // Only the exact text "success" counts as success; "cancelled" and "failure" both give false
    // and differ only in outcome. The event keeps views of both arguments, so their text must
    // outlive it.
    return {.kind = Kind::calendarConnection, .engine = provider, .success = outcome == "success", .outcome = outcome};
}

std::string_view engineKind(AIProvider provider) {
    switch (provider.value()) {
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer: return "apple";
        case AIProvider::whisper: return "parakeet";
        case AIProvider::ollama: return "ollama";
        default: return "api";
    }
}

// The same provider can have different kinds in the two functions: ollama is "ollama" as an engine
// but "local" as a writer. Providers not named here count as "api".
std::string_view writerKind(AIProvider provider) {
    switch (provider.value()) {
        case AIProvider::ollama:
        case AIProvider::embeddedLlama:
        case AIProvider::systemLanguageModel: return "local";
        case AIProvider::claudeSubscription:
        case AIProvider::codexSubscription: return "subscription";
        default: return "api";
    }
}

}  // namespace nolt
