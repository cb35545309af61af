// The AI setup model over a real meeting store, a loopback provider that answers key checks
// (valid, refused, rate-limited, unreachable) and a key store in memory: what each key action
// leaves in the field, the state and the key store, and how choices and the budget reach the
// settings.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/aisetup/AISetupFixture.h"

namespace nolt::test {
namespace {

using Kind = APIKeyState::Kind;

class AISetupModelTest : public AISetupFixture {
protected:
    AISetupModelTest() {
        model = makeModel(keyStore, LocalAIPlan{.transcription = ModelChoice(AIProvider::whisper, "v3")});
    }

    std::string stored(AIProvider provider) {
        const auto found = keys.items.find({ProviderKeyStore::service(), std::string(provider.id())});
        return found == keys.items.end() ? "<none>" : found->second;
    }
    const DevicePreferences& device() { return store->settings().get().device; }

    MemoryKeyStore keys;
    ProviderKeyStore keyStore{keys};
    std::unique_ptr<AISetupModel> model;
};

TEST_F(AISetupModelTest, AnEmptyFieldWithoutAStoredKeySendsNothing) {
    finish(model->checkKey(AIProvider::openAI));
    EXPECT_EQ(model->keyState(AIProvider::openAI), APIKeyState::of(Kind::empty));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AISetupModelTest, AKeyThatWorksIsSavedTrimmedAndTheFieldEmptied) {
    server.route("GET", "/v1/models", HTTPReplies::json(200, R"({"data":[{"id":"a"},{"id":"b"}]})"));
    model->editKey(AIProvider::openAI, "  sk-good\n");
    EXPECT_EQ(model->keyState(AIProvider::openAI), APIKeyState::of(Kind::unchecked));

    finish(model->checkKey(AIProvider::openAI));

    EXPECT_EQ(model->keyState(AIProvider::openAI), APIKeyState::valid(2));
    EXPECT_EQ(stored(AIProvider::openAI), "sk-good");
    EXPECT_EQ(model->typedKey(AIProvider::openAI), "");
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-good");
}

TEST_F(AISetupModelTest, AStoredKeyIsCheckedWhenTheFieldIsEmptyAndNeverShown) {
    keys.items[{ProviderKeyStore::service(), "OpenAI"}] = "sk-stored";
    finish(model->loadSavedKeys());
    EXPECT_EQ(model->keyState(AIProvider::openAI), APIKeyState::of(Kind::saved));
    EXPECT_EQ(model->typedKey(AIProvider::openAI), "");

    server.route("GET", "/v1/models", HTTPReplies::json(429, "{}"));
    finish(model->checkKey(AIProvider::openAI));
    EXPECT_EQ(model->keyState(AIProvider::openAI), APIKeyState::of(Kind::rateLimited));
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-stored");
    EXPECT_EQ(model->typedKey(AIProvider::openAI), "");
}

TEST_F(AISetupModelTest, ARefusedKeyIsNotSavedAndAnUnreachableOneCanBeSavedAnyway) {
    server.route("GET", "/v1/models", HTTPReplies::json(401, R"({"error":{"message":"bad"}})"));
    model->editKey(AIProvider::openAI, "sk-bad");
    finish(model->checkKey(AIProvider::openAI));
    EXPECT_EQ(model->keyState(AIProvider::openAI).kind, Kind::invalid);
    EXPECT_EQ(stored(AIProvider::openAI), "<none>");
    EXPECT_EQ(model->typedKey(AIProvider::openAI), "sk-bad");

    endpoints.openAI = server.refusedURL("/v1");
    FakeLocalEngineSetup unplanned;
    AISetupModel offline({.loop = services.loop,
                          .store = *store,
                          .keys = keyStore,
                          .validator = APIKeyValidator(transport, APIKeyState::answerSeconds, endpoints),
                          .engines = unplanned,
                          .health = health});
    offline.editKey(AIProvider::openAI, "sk-later");
    finish(offline.checkKey(AIProvider::openAI));
    EXPECT_EQ(offline.keyState(AIProvider::openAI),
              APIKeyState::withReason(Kind::networkError, "offline or unreachable"));
    finish(offline.saveKey(AIProvider::openAI, std::nullopt));
    EXPECT_EQ(offline.keyState(AIProvider::openAI), APIKeyState::of(Kind::saved));
    EXPECT_EQ(stored(AIProvider::openAI), "sk-later");
}

TEST_F(AISetupModelTest, AKeyringThatRefusesKeepsTheTypedKeyAndSaysWhy) {
    keys.failure = KeyStoreError::of(KeyStoreError::Kind::locked);
    model->editKey(AIProvider::anthropic, "sk-ant-x");
    finish(model->saveKey(AIProvider::anthropic, std::nullopt));
    ASSERT_TRUE(model->keyError.get());
    EXPECT_EQ(model->typedKey(AIProvider::anthropic), "sk-ant-x");
    EXPECT_EQ(model->keyState(AIProvider::anthropic), APIKeyState::of(Kind::unchecked));

    keys.failure.reset();
    finish(model->saveKey(AIProvider::anthropic, std::nullopt));
    EXPECT_FALSE(model->keyError.get());
    finish(model->removeKey(AIProvider::anthropic));
    EXPECT_EQ(model->keyState(AIProvider::anthropic), APIKeyState::of(Kind::empty));
    EXPECT_EQ(stored(AIProvider::anthropic), "<none>");
}

TEST_F(AISetupModelTest, ChoicesAndTheBudgetGoToTheSettings) {
    const APIKeyProviderInfo openAI = *APIKeyProviderInfo::info(AIProvider::openAI);
    model->useKeyProvider(openAI, std::nullopt);
    EXPECT_EQ(device().writing, ModelChoice(AIProvider::openAI, "gpt-4.1-mini"));
    EXPECT_EQ(model->pathInUse(), AISetupPath::apiKey);
    model->useKeyTranscription(openAI);
    EXPECT_EQ(device().transcription, ModelChoice(AIProvider::openAI, "gpt-4o-mini-transcribe"));
    const ModelChoice before = device().transcription;
    model->useKeyTranscription(*APIKeyProviderInfo::info(AIProvider::anthropic));
    EXPECT_EQ(device().transcription, before);
    model->transcribeOnThisComputer();
    EXPECT_EQ(device().transcription, ModelChoice(AIProvider::whisper, "v3"));
    model->setWritingPrices(-3, 1.5);
    EXPECT_EQ(device().writingPrice.inputPerMillion, 0);
    EXPECT_EQ(device().writingPrice.outputPerMillion, 1.5);

    EXPECT_EQ(model->saveBudget(" 12.5\t"), "12");
    EXPECT_EQ(store->settings().get().synced.monthlyBudgetUSD, 12.5);
    EXPECT_EQ(model->saveBudget("1,5"), "");
    EXPECT_EQ(store->settings().get().synced.monthlyBudgetUSD, std::nullopt);
}

TEST_F(AISetupModelTest, AVerdictGoesOnceTheChoiceItCheckedChanges) {
    health.ollama = LocalRuntimeStatus::running({"gemma4:e2b-it-qat"});
    health.embedded = true;
    model = makeModel(keyStore);
    finish(model->runHealthCheck());
    ASSERT_EQ(model->health.get().size(), 3u);
    ASSERT_TRUE(model->healthCheckedAt.get());

    // Another setting leaves the verdict; a new writer (saved from the Settings window's
    // draft) or a new transcription engine takes it away until the next check.
    model->saveBudget("20");
    EXPECT_EQ(model->health.get().size(), 3u);
    const struct {
        const char* what;
        std::function<void(DevicePreferences&)> change;
    } cases[] = {
        {"writing", [](DevicePreferences& d) { d.writing = ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat"); }},
        {"transcription",
         [](DevicePreferences& d) { d.transcription = ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finish(model->runHealthCheck());
        ASSERT_EQ(model->health.get().size(), 3u);
        AppSettings settings = store->settings().get();
        c.change(settings.device);
        store->setSettings(std::move(settings));
        EXPECT_TRUE(model->health.get().empty());
        EXPECT_EQ(model->healthCheckedAt.get(), std::nullopt);
    }
}

TEST(AISetupBudget, OnlyAPositiveDecimalNumberIsABudget) {
    struct Case {
        std::string text;
        std::optional<double> budget;
    };
    for (const Case& each : std::vector<Case>{{" 25 ", 25},
                                              {"12.5", 12.5},
                                              {"1e2", 100},
                                              {"", std::nullopt},
                                              {"0", std::nullopt},
                                              {"-5", std::nullopt},
                                              {"abc", std::nullopt},
                                              {"$5", std::nullopt},
                                              {"1,5", std::nullopt},
                                              {"inf", std::nullopt},
                                              {"5 dollars", std::nullopt}}) {
        EXPECT_EQ(AISetupModel::parseBudget(each.text), each.budget) << each.text;
    }
}

}  // namespace
}  // namespace nolt::test
