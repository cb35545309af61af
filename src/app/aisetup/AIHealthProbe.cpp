/*
 * Fills one AIHealthFacts value step by step, awaiting the sources and the key checks one after
 * another. The settings arrive by value, so a choice changed during a wait cannot mix two
 * configurations in one result; the facts carry the choices they were gathered for.
 */
#include "app/aisetup/AIHealthProbe.h"

namespace nolt {

Task<AIHealthFacts> AIHealthProbe::gather(Sources& sources, AppSettings settings, ProviderKeyStore& keys,
                                          const APIKeyValidator& validator) {
    const DevicePreferences& device = settings.device;
    AIHealthFacts facts{.transcription = device.transcription, .writing = device.writing};
    const AIProvider heard = device.transcription.provider();
    const AIProvider writer = device.writing.provider();
    if (heard == AIProvider::whisper) facts.speechModelDownloaded = sources.speechModelPresent(device.transcription);
    if (heard == AIProvider::ollama || writer == AIProvider::ollama) {
        facts.ollama = co_await sources.ollamaStatus();
    }
    if (writer == AIProvider::embeddedLlama) {
        facts.embeddedAvailable = sources.embeddedAvailable();
        facts.embeddedModels = sources.embeddedModels();
    }
    // For other writers the optional stays unset, and AISetupModel::runHealthCheck then publishes
    // no sign-in.
    if (writer == AIProvider::claudeSubscription) {
        facts.subscription = co_await sources.subscription(writer, device.claudeCLIPath);
    } else if (writer == AIProvider::codexSubscription) {
        facts.subscription = co_await sources.subscription(writer, device.codexCLIPath);
    }
    // When one provider both transcribes and writes, contains() skips the second round, so its key
    // is validated once.
    for (AIProvider provider : {heard, writer}) {
        if (!provider.requiresAPIKey() || facts.keys.contains(provider.value())) continue;
        auto stored = co_await keys.get(provider);
        // A failed keyring read goes on as a blank key, so the provider still gets an entry.
        const std::string key = stored ? *stored : std::string();
        facts.keys[provider.value()] = co_await validator.validate(key, provider);
    }
    facts.freeDiskGB = sources.freeDiskGB();
    co_return facts;
}

}  // namespace nolt
