// This computer's engines as the AI setup's tests set them: a fixed local plan, an ollama
// program there or not, the download fixes kept, each done at once, and every built-in writer
// named by its id. Main thread.
#pragma once

#include <string>
#include <vector>

#include "app/aisetup/LocalEngineSetup.h"

namespace nolt::test {

class FakeLocalEngineSetup final : public LocalEngineSetup {
public:
    explicit FakeLocalEngineSetup(LocalAIPlan plan = {}) : plan(std::move(plan)) {}

    LocalAIPlan localPlan() const override { return plan; }
    bool ollamaInstalled() const override { return ollama; }
    Task<void> downloadFix(AIHealthFix fix) override {
        downloads.push_back(std::move(fix));
        co_return;
    }
    std::string builtInWriterName(const std::string& id) const override { return id; }

    LocalAIPlan plan;
    bool ollama = false;
    std::vector<AIHealthFix> downloads;
};

}  // namespace nolt::test
