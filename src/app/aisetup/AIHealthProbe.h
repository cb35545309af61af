// Gathers the facts of the AI health check for the chosen transcription and writing, touching
// only what the choices use: the speech model file, the Ollama service, the built-in writer
// and its models, the subscription tool's sign-in, each stored key (checked with the
// provider), and free disk space. Never fails: every problem is a fact.
//
// Threads: gather() is a Task on the main loop; the sources may suspend. They must outlive it.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/ai/APIKeyValidator.h"
#include "app/ai/ProviderKeyStore.h"
#include "app/aisetup/AIHealthCheck.h"
#include "app/store/AppSettings.h"

namespace nolt {

struct AIHealthProbe {
    struct Sources {
        // Whether the neural speech model file of a choice is in the models folder.
        std::function<bool(const ModelChoice&)> speechModelPresent;
        std::function<Task<LocalRuntimeStatus>()> ollamaStatus;
        std::function<bool()> embeddedAvailable;
        std::function<std::set<std::string>()> embeddedModels;
        // The sign-in of a subscription tool, with the settings' tool path.
        std::function<Task<SubscriptionState>(AIProvider provider, std::string toolPath)> subscription;
        std::function<std::optional<double>()> freeDiskGB;
    };

    static Task<AIHealthFacts> gather(const Sources& sources, AppSettings settings, ProviderKeyStore& keys,
                                      const APIKeyValidator& validator);
};

}  // namespace nolt
