// The AI setup model's subscription sign-ins, checked by running fake `claude` and `codex`
// programs through the real subscription client: both tools are asked at once with this
// computer's tool paths, a missing tool reads as not installed, a tool made the note writer
// gets its provider's default model, and the health check's sign-in replaces the writer's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/aisetup/AISetupFixture.h"
#include "core/async/ThreadPool.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using State = SubscriptionState;

class SubscriptionSetupTest : public AISetupFixture {
protected:
    SubscriptionSetupTest() {
        health.subscriptionCheck = [this](AIProvider provider, std::string path) {
            const SubscriptionProduct& product = provider == AIProvider::claudeSubscription
                                                     ? SubscriptionProduct::claude()
                                                     : SubscriptionProduct::codex();
            return SubscriptionStatusMapper::check(client, product, std::move(path));
        };
        model = makeModel(keyStore);
    }

    // An executable shell script in the scratch folder.
    std::string tool(const std::string& name, const std::string& body) {
        const fs::path path = tools.path() / name;
        writeFile(path, "#!/bin/sh\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    void usePaths(const std::string& claude, const std::string& codex) {
        AppSettings settings = store->settings().get();
        settings.device.claudeCLIPath = claude;
        settings.device.codexCLIPath = codex;
        store->setSettings(std::move(settings));
    }

    State state(AIProvider provider) { return model->subscription(provider).value_or(State{State::Unknown{"none"}}); }

    TemporaryDirectory tools;
    ThreadPool pool{2, "test-tools"};
    SubscriptionClient client{pool, files};
    MemoryKeyStore keys;
    ProviderKeyStore keyStore{keys};
    std::unique_ptr<AISetupModel> model;
};

TEST_F(SubscriptionSetupTest, BothToolsAreAskedAtOnceWithThisComputersPaths) {
    // Claude answers only once Codex has run: asked one after the other, it would time out
    // waiting and read as signed out.
    const fs::path mark = tools.path() / "codex-ran";
    const std::string claude =
        tool("claude", "for i in $(seq 50); do [ -f " + mark.string() +
                           " ] && break; sleep 0.1; done\n"
                           "[ -f " +
                           mark.string() +
                           " ] || exit 1\n"
                           "echo '{\"loggedIn\":true,\"authMethod\":\"claude.ai\",\"subscriptionType\":\"max\"}'");
    const std::string codex = tool("codex", "touch " + mark.string() + "\necho 'Logged in using an API key - sk-***'");
    usePaths(claude, codex);
    EXPECT_FALSE(model->subscription(AIProvider::claudeSubscription));

    finish(model->refreshSubscriptions());

    EXPECT_EQ(state(AIProvider::claudeSubscription), (State{State::SignedIn{claude, "Max"}}));
    EXPECT_EQ(state(AIProvider::codexSubscription), (State{State::WrongSignIn{codex, "an API key"}}));
}

TEST_F(SubscriptionSetupTest, BothReadCheckingWhileTheToolsRun) {
    const std::string slow = tool("claude", "sleep 0.3\necho '{\"loggedIn\":false}'");
    usePaths(slow, (tools.path() / "missing-codex").string());
    std::vector<State> seen;
    Subscription watch = model->subscriptions.observe([&] {
        if (model->subscriptions.get().size() == 2) seen.push_back(state(AIProvider::claudeSubscription));
    });

    finish(model->refreshSubscriptions());

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (State{State::Checking{}}));
    EXPECT_EQ(state(AIProvider::claudeSubscription), (State{State::SignedOut{slow}}));
    EXPECT_EQ(state(AIProvider::codexSubscription), (State{State::NotInstalled{}}));
}

TEST_F(SubscriptionSetupTest, ASignedInToolWritesTheNotesWithItsDefaultModel) {
    model->useSubscription(SubscriptionProduct::codex());
    EXPECT_EQ(store->settings().get().device.writing, ModelChoice(AIProvider::codexSubscription, "gpt-6-sol"));
    EXPECT_EQ(model->pathInUse(), AISetupPath::subscription);
    model->useSubscription(SubscriptionProduct::claude());
    EXPECT_EQ(store->settings().get().device.writing, ModelChoice(AIProvider::claudeSubscription, "sonnet"));
}

TEST_F(SubscriptionSetupTest, TheHealthCheckReplacesTheWritersSignIn) {
    const std::string claude = tool("claude", "echo '{\"loggedIn\":true,\"authMethod\":\"api_key\"}'");
    usePaths(claude, "");
    model->useSubscription(SubscriptionProduct::claude());

    finish(model->runHealthCheck());

    EXPECT_EQ(state(AIProvider::claudeSubscription), (State{State::WrongSignIn{claude, "an API key"}}));
    EXPECT_FALSE(model->subscription(AIProvider::codexSubscription));
}

}  // namespace
}  // namespace nolt::test
