// The AI client's key store against a real gnome-keyring in a private session (see
// tests/CMakeLists.txt): unlockedKeyring and relockedKeyring with an unlocked login keyring,
// lockedKeyring with one that was never unlocked, noneKeyring with no Secret Service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ai/AIClient.h"
#include "app/ai/AIClientFixture.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/services/KeyringLock.h"
#include "support/services/NoCopyInHome.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {
namespace {

class ProviderKeyStoreTest : public ::testing::Test {
protected:
    std::string get(AIProvider provider) {
        auto key = finishTask(loop, store.get(provider));
        EXPECT_TRUE(key) << key.error().message();
        return key.value_or("<failed>");
    }
    std::expected<void, ProviderKeyStore::SaveError> set(std::string key, AIProvider provider) {
        return finishTask(loop, store.set(std::move(key), provider));
    }

    ManualLoop loop;
    SecretServiceKeyStore keyring;
    ProviderKeyStore store{keyring};
};

using unlockedKeyring = ProviderKeyStoreTest;

TEST_F(unlockedKeyring, KeepsOneKeyPerProviderAsGiven) {
    EXPECT_EQ(get(AIProvider::openAI), "");
    ASSERT_TRUE(set("sk-first", AIProvider::openAI));
    ASSERT_TRUE(set("sk-second", AIProvider::openAI));
    ASSERT_TRUE(set("  gsk_blank  \n", AIProvider::groq));
    ASSERT_TRUE(set("   ", AIProvider::gemini));

    EXPECT_EQ(get(AIProvider::openAI), "sk-second");
    EXPECT_EQ(get(AIProvider::groq), "  gsk_blank  \n");
    EXPECT_EQ(get(AIProvider::gemini), "   ");
    EXPECT_EQ(get(AIProvider::anthropic), "");
    // Under the app's service and the provider's name, where other keyring tools find it too.
    auto raw = finishTask(loop, keyring.read("app.nolt.Nolt.ai", "OpenAI"));
    EXPECT_EQ(raw.value_or(""), "sk-second");
}

TEST_F(unlockedKeyring, EmptyTextRemovesTheKeyAndRemovingNothingSucceeds) {
    ASSERT_TRUE(set("sk-ant-1", AIProvider::anthropic));
    ASSERT_TRUE(set("", AIProvider::anthropic));
    EXPECT_EQ(get(AIProvider::anthropic), "");
    EXPECT_TRUE(set("", AIProvider::anthropic));
    auto raw = finishTask(loop, keyring.read("app.nolt.Nolt.ai", "Anthropic"));
    ASSERT_FALSE(raw);
    EXPECT_EQ(raw.error().kind, KeyStoreError::Kind::notFound);
}

TEST_F(unlockedKeyring, BytesThatAreNotTextReadAsNoKey) {
    ASSERT_TRUE(finishTask(loop, keyring.write("app.nolt.Nolt.ai", "Groq", "\xff\xfe")));
    EXPECT_EQ(get(AIProvider::groq), "");
}

// The client's request with a key saved for OpenAI: nothing is sent, and the error is the
// keyring's own sentence, never one asking for a key.
void expectClientReports(ManualLoop& loop, ProviderKeyStore& store, KeyStoreError::Kind kind) {
    PosixFileSystem files;
    LoopbackHTTPServer server;
    CurlHTTPTransport transport{files};
    ManualClock clock{Timestamp(800'000'000)};
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    AIClient::Options options;
    options.endpoints.openAI = server.url("/v1");
    AIClient client{transport, store, files, log, options};
    auto written = finishTask(loop, client.complete("S", "U", ModelChoice(AIProvider::openAI, "gpt-4.1-mini")));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, AIError::Kind::keyring);
    EXPECT_EQ(written.error().message(), KeyStoreError::of(kind).message());
    EXPECT_TRUE(server.requests().empty());
}

using relockedKeyring = ProviderKeyStoreTest;

TEST_F(relockedKeyring, ASavedKeyBehindALockIsReportedLockedNeverMissing) {
    ASSERT_TRUE(set("sk-saved", AIProvider::openAI));
    lockDefaultKeyring();

    auto read = finishTask(loop, store.get(AIProvider::openAI));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, KeyStoreError::Kind::locked);
    expectClientReports(loop, store, KeyStoreError::Kind::locked);
}

using lockedKeyring = ProviderKeyStoreTest;

TEST_F(lockedKeyring, NothingIsSavedAndTheSentenceSaysWhy) {
    auto saved = set("sk-1", AIProvider::openAI);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().cause.kind, KeyStoreError::Kind::locked);
    EXPECT_EQ(saved.error().message(), KeyStoreError::of(KeyStoreError::Kind::locked).message());
}

using noneKeyring = ProviderKeyStoreTest;

TEST_F(noneKeyring, IsReportedAsUnavailableAndNothingFallsBackToAFile) {
    auto read = finishTask(loop, store.get(AIProvider::openAI));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, KeyStoreError::Kind::unavailable);
    auto saved = set("sk-1", AIProvider::openAI);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(), KeyStoreError::of(KeyStoreError::Kind::unavailable).message());
    // The session's fresh home holds no copy of the key.
    expectNoFileInHomeHolds("sk-1");
    expectClientReports(loop, store, KeyStoreError::Kind::unavailable);
}

}  // namespace
}  // namespace nolt::test
