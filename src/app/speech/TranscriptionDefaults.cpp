/*
 * Builds the stock transcription choices and applies the rules that depend on which engine is
 * chosen or available.
 */
#include "app/speech/TranscriptionDefaults.h"

namespace nolt::TranscriptionDefaults {

ModelChoice builtIn() { return ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"); }

ModelChoice pocketSphinx() { return ModelChoice(AIProvider::onDevice, "auto"); }

bool pocketSphinxServes(const ModelChoice& choice) {
    // An unknown provider is refused first, whatever provider() returns for it.
    if (choice.unknownProvider()) return false;
    return choice.provider() == AIProvider::onDevice || choice.provider() == AIProvider::systemSpeechAnalyzer;
}

ModelChoice whisper() { return ModelChoice(AIProvider::whisper, "v3"); }

std::vector<AIProvider> transcriptionProviders(bool speechAnalyzerAvailable) {
    // Exactly one of the two system engines is left out, so the settings don't offer both.
    const AIProvider missing = speechAnalyzerAvailable ? AIProvider::onDevice : AIProvider::systemSpeechAnalyzer;
    std::vector<AIProvider> providers;
    for (const AIProvider provider : AIProvider::all()) {
        if (provider.supportsTranscription() && provider.value() != missing.value()) providers.push_back(provider);
    }
    return providers;
}

DevicePreferences afterSpeechModelArrived(DevicePreferences device, const std::string& version) {
    if (!device.systemSpeechChosen()) return device;
    // Read before the transcription choice is replaced, so the language kept is the one in force
    // under the old engine. `device` is a copy; the caller has to store the result.
    device.storedLanguage = device.effectiveLanguage();
    device.transcription = ModelChoice(AIProvider::whisper, version);
    return device;
}

}  // namespace nolt::TranscriptionDefaults
