/*
 * Decides whether an AI choice may be used for automatic processing. The two allow functions first
 * narrow the providers to those fit for the task, then leave the answer to localModel().
 */
#include "app/importcenter/ImportProcessingPolicy.h"

#include "app/ai/OllamaModel.h"

namespace nolt::ImportProcessingPolicy {

bool localModel(const ModelChoice& choice) {
    if (choice.unknownProvider()) return false;
    // Any known provider but Ollama passes here, so this result alone does not limit which
    // provider is used.
    if (choice.provider() != AIProvider::ollama) return true;
    return !OllamaModel::isCloudTag(choice.model);
}

bool allowsTranscription(const ModelChoice& choice) {
    switch (choice.provider().value()) {
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer:
        case AIProvider::whisper:
        case AIProvider::ollama: return localModel(choice);
        default: return false;
    }
}

bool allowsWriting(const ModelChoice& choice) {
    switch (choice.provider().value()) {
        case AIProvider::systemLanguageModel:
        case AIProvider::ollama:
        case AIProvider::embeddedLlama: return localModel(choice);
        default: return false;
    }
}

}  // namespace nolt::ImportProcessingPolicy
