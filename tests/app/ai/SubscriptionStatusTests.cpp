#include <gtest/gtest.h>

#include "app/ai/SubscriptionStatus.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

#include <fstream>

namespace nolt::test {
namespace {

using State = SubscriptionState;
using Output = SubscriptionClient::CLIOutput;

TEST(SubscriptionStatusMapper, statusOutputsMapToTheirStates) {
    const SubscriptionProduct& claude = SubscriptionProduct::claude();
    const SubscriptionProduct& codex = SubscriptionProduct::codex();
    const std::string path = "/usr/bin/tool";
    const struct {
        const SubscriptionProduct& product;
        Output output;
        State state;
    } cases[] = {
        {claude,
         {0, R"({"loggedIn": true, "authMethod": "claude.ai", "subscriptionType": " max "})", ""},
         {State::SignedIn{path, "Max"}}},
        {claude,
         {0, R"({"loggedIn": true, "authMethod": "claude.ai", "subscriptionType": "plus"})", ""},
         {State::SignedIn{path, "Plus"}}},
        {claude,
         {0, R"({"loggedIn": true, "authMethod": "claude.ai", "subscriptionType": "  "})", ""},
         {State::SignedIn{path, std::nullopt}}},
        {claude, {0, R"({"loggedIn": true, "authMethod": "claude.ai"})", ""}, {State::SignedIn{path, std::nullopt}}},
        {claude, {0, R"({"loggedIn": true, "authMethod": "console"})", ""}, {State::WrongSignIn{path, "an API key"}}},
        {claude,
         {0, R"({"loggedIn": true, "authMethod": "vertex"})", ""},
         {State::WrongSignIn{path, "a cloud account"}}},
        {claude, {0, R"({"loggedIn": true, "authMethod": "sso"})", ""}, {State::WrongSignIn{path, "sso"}}},
        {claude, {0, R"({"loggedIn": true})", ""}, {State::WrongSignIn{path, "another method"}}},
        {claude, {0, R"({"loggedIn": false, "authMethod": "claude.ai"})", ""}, {State::SignedOut{path}}},
        {claude, {0, "{}", ""}, {State::SignedOut{path}}},
        {claude, {1, "Not logged in", ""}, {State::SignedOut{path}}},
        {claude, {0, "Not logged in", ""}, {State::Unknown{"Claude Code gave an unexpected status. Try updating it."}}},
        {codex, {1, "", "logged in using chatgpt"}, {State::SignedIn{path, std::nullopt}}},
        {codex, {0, "Logged in using an API key", ""}, {State::WrongSignIn{path, "an API key"}}},
        {codex, {0, "Not logged in", ""}, {State::SignedOut{path}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubscriptionStatusMapper::map(c.product, path, c.output, std::nullopt), c.state) << c.output.output;
    }
    EXPECT_EQ(SubscriptionStatusMapper::map(claude, std::nullopt, Output{}, std::nullopt),
              State{State::NotInstalled{}});
    EXPECT_EQ(SubscriptionStatusMapper::map(claude, path, std::nullopt, "It broke."),
              State{State::Unknown{"It broke."}});
    EXPECT_EQ(SubscriptionStatusMapper::map(codex, path, std::nullopt, std::nullopt),
              State{State::Unknown{"Codex (ChatGPT) didn't report its sign-in status."}});
}

TEST(SubscriptionStatusMapper, planNamesAreShownAsPlans) {
    const struct {
        std::optional<std::string> text;
        std::optional<std::string> plan;
    } cases[] = {{"pro", "Pro"},   {"\tMAX ", "Max"},          {"team", "Team"},    {"Enterprise", "Enterprise"},
                 {"plus", "Plus"}, {"free tier", "Free Tier"}, {" ", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(SubscriptionStatusMapper::planName(c.text), c.plan) << c.text.value_or("-");
}

TEST(SubscriptionProduct, eachStateHasAHeadlineAndGuidance) {
    const SubscriptionProduct& claude = SubscriptionProduct::claude();
    const SubscriptionProduct& codex = SubscriptionProduct::codex();
    const struct {
        const SubscriptionProduct& product;
        State state;
        std::string headline;
        std::optional<std::string> guidance;
    } cases[] = {
        {claude,
         {State::SignedOut{"/x"}},
         "Claude Code — installed, not signed in",
         "Run this in a terminal and sign in with your Claude account:"},
        {codex,
         {State::SignedOut{"/x"}},
         "Codex (ChatGPT) — installed, not signed in",
         "Run this in a terminal and sign in with your ChatGPT account:"},
        {claude,
         {State::WrongSignIn{"/x", "an API key"}},
         "Claude Code — signed in with an API key, not a subscription",
         "Nolt only uses a subscription sign-in, so an API key is never billed by surprise. Sign in again with your plan:"},
        {claude, {State::SignedIn{"/x", std::string("Max")}}, "Claude Code — signed in with Max", std::nullopt},
        {claude, {State::SignedIn{"/x", std::nullopt}}, "Claude Code — signed in", std::nullopt},
        {claude, {State::Unknown{"It hung."}}, "Claude Code — couldn't check", "It hung. Choose Check again."},
        {claude, {State::Checking{}}, "Claude Code — checking…", std::nullopt},
        {codex,
         {State::NotInstalled{}},
         "Codex (ChatGPT) — not installed",
         "Install it in a terminal, sign in, then choose Check again."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.product.headline(c.state), c.headline);
        EXPECT_EQ(c.product.guidance(c.state), c.guidance) << c.headline;
    }
    EXPECT_EQ(SubscriptionProduct::all(), (std::vector<SubscriptionProduct>{claude, codex}));
}

TEST(SubscriptionStatusMapper, checkFindsAndAsksTheToolAndNeverFails) {
    TemporaryDirectory folder;
    ManualLoop loop;
    ThreadPool pool(1, "test-status");
    PosixFileSystem files;
    SubscriptionClient client(pool, files);
    const std::filesystem::path tool = folder.path() / "claude";
    std::ofstream(tool)
        << "#!/bin/sh\necho '{\"loggedIn\": true, \"authMethod\": \"claude.ai\", \"subscriptionType\": \"pro\"}'\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    const State signedIn =
        finishTask(loop, SubscriptionStatusMapper::check(client, SubscriptionProduct::claude(), tool.string()));
    EXPECT_EQ(signedIn, (State{State::SignedIn{tool.string(), "Pro"}}));
    const State missing = finishTask(loop, SubscriptionStatusMapper::check(client, SubscriptionProduct::claude(),
                                                                           (folder.path() / "missing").string()));
    EXPECT_EQ(missing, State{State::NotInstalled{}});
}

}  // namespace
}  // namespace nolt::test
