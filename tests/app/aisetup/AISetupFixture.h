// What the AI setup model's tests stand on: a real meeting store in a scratch library, a
// loopback provider that answers key checks, and a model over the key store the test gives
// (in memory, or the real keyring).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app/ai/AIClientFixture.h"
#include "app/aisetup/AISetupModel.h"
#include "support/app/FakeAIHealthSources.h"
#include "support/app/FakeLocalEngineSetup.h"
#include "support/app/StoreServices.h"

namespace nolt::test {

class AISetupFixture : public ::testing::Test {
protected:
    AISetupFixture() {
        store = services.open(library.path() / "Library");
        endpoints.openAI = server.url("/v1");
        endpoints.anthropic = server.url("");
    }

    // A setup model over `keys`, whose local plan is `plan` and whose checks look at `health`.
    std::unique_ptr<AISetupModel> makeModel(ProviderKeyStore& keys, LocalAIPlan plan = {}) {
        engines.plan = std::move(plan);
        return std::make_unique<AISetupModel>(
            AISetupModel::Services{.loop = services.loop,
                                   .store = *store,
                                   .keys = keys,
                                   .validator = APIKeyValidator(transport, APIKeyState::answerSeconds, endpoints),
                                   .engines = engines,
                                   .health = health});
    }

    // Runs a model operation to its end (finishTask needs a value).
    void finish(Task<void> task) {
        auto done = [](Task<void> work) -> Task<bool> {
            co_await std::move(work);
            co_return true;
        };
        EXPECT_TRUE(finishTask(services.loop, done(std::move(task))));
    }

    TemporaryDirectory library;
    StoreServices services{library.path() / "Trash"};
    std::unique_ptr<MeetingStore> store;
    LoopbackHTTPServer server;
    PosixFileSystem files;
    CurlHTTPTransport transport{files};
    ProviderEndpoints endpoints;
    FakeAIHealthSources health;
    FakeLocalEngineSetup engines;
};

}  // namespace nolt::test
