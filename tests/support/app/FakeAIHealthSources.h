// What the AI health check looks at, as the test sets it: the speech model is present, nothing
// runs, nothing is downloaded and the disk is roomy until a test says otherwise. The sign-ins
// are asked only when the test gives `subscriptionCheck`. Main thread, as the sources it stands
// for.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/aisetup/AIHealthProbe.h"

namespace nolt {

class FakeAIHealthSources final : public AIHealthProbe::Sources {
public:
    bool speechModel = true;
    LocalRuntimeStatus ollama;
    bool embedded = false;
    std::set<std::string> models;
    std::optional<double> freeDisk = 100;
    std::function<Task<SubscriptionState>(AIProvider provider, std::string toolPath)> subscriptionCheck;

    bool speechModelPresent(const ModelChoice&) const override { return speechModel; }
    Task<LocalRuntimeStatus> ollamaStatus() override { co_return ollama; }
    bool embeddedAvailable() const override { return embedded; }
    std::set<std::string> embeddedModels() const override { return models; }
    bool checksSubscriptions() const override { return static_cast<bool>(subscriptionCheck); }
    Task<SubscriptionState> subscription(AIProvider provider, std::string toolPath) override {
        return subscriptionCheck(provider, std::move(toolPath));
    }
    std::optional<double> freeDiskGB() const override { return freeDisk; }
};

}  // namespace nolt
