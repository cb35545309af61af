/*
 * Answers each health question by asking the engines or the hardware profile at the time of the
 * call; nothing is cached here. The Ollama and subscription answers arrive as tasks, the others
 * directly.
 */
#include "app/shell/EngineHealthSources.h"

#include <vector>

#include "app/ai/SubscriptionStatus.h"
#include "app/speech/HardwareProfile.h"

namespace nolt {

bool EngineHealthSources::speechModelPresent(const ModelChoice& choice) const {
    return engines_.speechModelPresent(choice.model);
}

Task<LocalRuntimeStatus> EngineHealthSources::ollamaStatus() { return engines_.ollamaRuntime().status(); }

bool EngineHealthSources::embeddedAvailable() const { return engines_.builtInWriter().isAvailable(); }

std::set<std::string> EngineHealthSources::embeddedModels() const {
    // Held in a local so that both iterators below come from one vector; the set then sorts the
    // names and drops duplicates.
    const std::vector<std::string> models = engines_.builtInWriter().downloadedModels();
    return std::set<std::string>(models.begin(), models.end());
}

// Any provider other than claudeSubscription is checked as Codex, so callers should pass only
// subscription providers.
Task<SubscriptionState> EngineHealthSources::subscription(AIProvider provider, std::string toolPath) {
    const SubscriptionProduct& product =
        provider == AIProvider::claudeSubscription ? SubscriptionProduct::claude() : SubscriptionProduct::codex();
    return SubscriptionStatusMapper::check(engines_.subscriptionTools(), product, std::move(toolPath));
}

std::optional<double> EngineHealthSources::freeDiskGB() const { return HardwareProfile::current(files_).freeDiskGB; }

}  // namespace nolt
