// The AI setup's key panel against a real gnome-keyring in a private session (see
// tests/CMakeLists.txt): a key that the provider accepts is kept under the app's service, a
// later panel finds it without showing it, and removing it empties the keyring entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ai/AIClientFixture.h"
#include "app/aisetup/AISetupModel.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/app/StoreServices.h"

namespace nolt::test {
namespace {

using Kind = APIKeyState::Kind;

class aiSetupUnlockedKeyring : public ::testing::Test {
protected:
    aiSetupUnlockedKeyring() {
        store = services.open(library.path() / "Library");
        endpoints.openAI = server.url("/v1");
    }
    std::unique_ptr<AISetupModel> panel() {
        return std::make_unique<AISetupModel>(AISetupModel::Services{
            .loop = services.loop,
            .store = *store,
            .keys = keyStore,
            .validator = APIKeyValidator(transport, 10, endpoints),
            .localPlan = [] { return LocalAIPlan{}; },
            .builtInName = [](const std::string& id) { return id; }});
    }
    void finish(Task<void> task) {
        auto done = [](Task<void> work) -> Task<bool> {
            co_await std::move(work);
            co_return true;
        };
        EXPECT_TRUE(finishTask(services.loop, done(std::move(task))));
    }
    std::string inKeyring() {
        auto raw = finishTask(services.loop, keyring.read("app.nolt.Nolt.ai", "OpenAI"));
        if (raw) return *raw;
        return raw.error().kind == KeyStoreError::Kind::notFound ? "<none>" : "<failed>";
    }

    TemporaryDirectory library;
    StoreServices services{library.path() / "Trash"};
    std::unique_ptr<MeetingStore> store;
    LoopbackHTTPServer server;
    PosixFileSystem files;
    CurlHTTPTransport transport{files};
    SecretServiceKeyStore keyring;
    ProviderKeyStore keyStore{keyring};
    ProviderEndpoints endpoints;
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
