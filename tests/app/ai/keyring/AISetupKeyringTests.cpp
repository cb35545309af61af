// The AI setup's key panel against a real gnome-keyring in a private session (see
// tests/CMakeLists.txt): a key that the provider accepts is kept under the app's service, a
// later panel finds it without showing it, and removing it empties the keyring entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/aisetup/AISetupFixture.h"
#include "platform/keychain/SecretServiceKeyStore.h"

namespace nolt::test {
namespace {

using Kind = APIKeyState::Kind;

class aiSetupUnlockedKeyring : public AISetupFixture {
protected:
    std::unique_ptr<AISetupModel> panel() { return makeModel(keyStore); }
    std::string inKeyring() {
        auto raw = finishTask(services.loop, keyring.read("app.nolt.Nolt.ai", "OpenAI"));
        if (raw) return *raw;
        return raw.error().kind == KeyStoreError::Kind::notFound ? "<none>" : "<failed>";
    }

    SecretServiceKeyStore keyring;
    ProviderKeyStore keyStore{keyring};
};

TEST_F(aiSetupUnlockedKeyring, ACheckedKeyIsKeptThereAndNeverShownAgain) {
    server.route("GET", "/v1/models", HTTPReplies::json(200, R"({"data":[{"id":"a"}]})"));
    std::unique_ptr<AISetupModel> first = panel();
    first->editKey(AIProvider::openAI, " sk-kept ");
    finish(first->checkKey(AIProvider::openAI));
    EXPECT_EQ(first->keyState(AIProvider::openAI), APIKeyState::valid(1));
    EXPECT_EQ(inKeyring(), "sk-kept");
    first.reset();

    std::unique_ptr<AISetupModel> later = panel();
    finish(later->loadSavedKeys());
    EXPECT_EQ(later->keyState(AIProvider::openAI), APIKeyState::of(Kind::saved));
    EXPECT_EQ(later->typedKey(AIProvider::openAI), "");

    finish(later->removeKey(AIProvider::openAI));
    EXPECT_EQ(later->keyState(AIProvider::openAI), APIKeyState::of(Kind::empty));
    EXPECT_EQ(inKeyring(), "<none>");
}

}  // namespace
}  // namespace nolt::test
