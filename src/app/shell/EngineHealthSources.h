// What the AI health check looks at on this computer, over its local engines: the speech model
// files, the Ollama service, the built-in writer and its downloaded models, the subscription
// tools' sign-in, and the free disk space under the home folder's file system.
//
// Threads: main thread. The engines and the file system must outlive it.
#pragma once

#include "app/aisetup/AIHealthProbe.h"
#include "app/pipeline/LocalAIEngines.h"
#include "core/files/FileSystem.h"

namespace nolt {

class EngineHealthSources final : public AIHealthProbe::Sources {
public:
    EngineHealthSources(LocalAIEngines& engines, FileSystem& files) : engines_(engines), files_(files) {}

    bool speechModelPresent(const ModelChoice& choice) const override;
    Task<LocalRuntimeStatus> ollamaStatus() override;
    bool embeddedAvailable() const override;
    std::set<std::string> embeddedModels() const override;
    Task<SubscriptionState> subscription(AIProvider provider, std::string toolPath) override;
    std::optional<double> freeDiskGB() const override;

private:
    LocalAIEngines& engines_;
    FileSystem& files_;
};

}  // namespace nolt
