// Gathers the facts of the AI health check for the chosen transcription and writing, touching
// only what the choices use: the speech model file, the Ollama service, the built-in writer
// and its models, the subscription tool's sign-in, each stored key (checked with the
// provider), and free disk space. Never fails: every problem is a fact.
//
// Threads: gather() is a Task on the main loop; the sources, asked on that thread, may suspend.
// They must outlive it.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/ai/APIKeyValidator.h"
#include "app/ai/ProviderKeyStore.h"
#include "app/aisetup/AIHealthCheck.h"
#include "app/store/AppSettings.h"

namespace nolt {

struct AIHealthProbe {
    // What the check looks at on this computer; the shell answers it over the engines
    // (EngineHealthSources).
    class Sources {
    public:
        virtual ~Sources() = default;
        // Whether the neural speech model file of a choice is in the models folder.
        virtual bool speechModelPresent(const ModelChoice& choice) const = 0;
        virtual Task<LocalRuntimeStatus> ollamaStatus() = 0;
        virtual bool embeddedAvailable() const = 0;
        virtual std::set<std::string> embeddedModels() const = 0;
        // Whether this copy asks subscription tools for their sign-in; false leaves them unasked.
        virtual bool checksSubscriptions() const { return true; }
        // The sign-in of a subscription tool, with the settings' tool path.
        virtual Task<SubscriptionState> subscription(AIProvider provider, std::string toolPath) = 0;
        virtual std::optional<double> freeDiskGB() const = 0;
    };

    static Task<AIHealthFacts> gather(Sources& sources, AppSettings settings, ProviderKeyStore& keys,
                                      const APIKeyValidator& validator);
};

}  // namespace nolt
