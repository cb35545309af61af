// SecretServiceKeyStore against a real gnome-keyring. Each suite runs in its own private
// session made by tests/support/services/keyring.sh (see CMakeLists.txt): UnlockedKeyring and
// RelockedKeyring with an unlocked login keyring, LockedKeyring with one that was never
// unlocked, NoKeyring with no Secret Service (and with no session bus at all).
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/async/ManualLoop.h"
#include "core/base/BundleIdentifier.h"
#include "core/process/ChildProcess.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/FinishTask.h"
#include "support/services/KeyringLock.h"

namespace nolt::test {
namespace {

using Kind = KeyStoreError::Kind;

const std::string kService = BundleIdentifier::followedBy(".ai");

class KeyStoreTest : public ::testing::Test {
protected:
    std::expected<std::string, KeyStoreError> read(const std::string& account, const std::string& service = kService) {
        return finishTask(loop, store.read(service, account));
    }
    std::expected<void, KeyStoreError> write(const std::string& account, const std::string& secret,
                                             const std::string& service = kService) {
        return finishTask(loop, store.write(service, account, secret));
    }
    std::expected<void, KeyStoreError> remove(const std::string& account, const std::string& service = kService) {
        return finishTask(loop, store.remove(service, account));
    }

    ManualLoop loop;
    SecretServiceKeyStore store;
};

// What another Secret Service client (secret-tool) finds for the pair: its output lines.
std::vector<std::string> searchWithSecretTool(const std::string& service, const std::string& account) {
    auto child = ChildProcess::spawn(
        {.program = "secret-tool", .arguments = {"search", "--all", "service", service, "account", account}});
    EXPECT_TRUE(child) << child.error().message();
    std::vector<std::string> lines;
    if (!child) return lines;
    child->closeInput();
    for (;;) {
        auto line = child->readOutputLine(std::chrono::seconds(30));
        if (!line || !*line) break;
        lines.push_back(**line);
    }
    for (;;) {
        auto line = child->readErrorLine(std::chrono::seconds(30));
        if (!line || !*line) break;
        lines.push_back(**line);
    }
    (void)child->wait(std::chrono::seconds(30));
    return lines;
}

std::size_t count(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count(lines, std::string(text)));
}

using UnlockedKeyring = KeyStoreTest;

TEST_F(UnlockedKeyring, KeepsEverySecretByteForByte) {
    const std::vector<std::string> secrets = {
        "sk-proj-0123456789abcdef",
        "   ",                   // blanks are stored as given; callers trim
        std::string("a\0b", 3),  // not text at all
        "\xff\xfe not UTF-8",
        "ключ-🔑",
        std::string(4096, 'k'),
    };
    for (std::size_t index = 0; index < secrets.size(); ++index) {
        SCOPED_TRACE(index);
        const std::string account = "Bytes" + std::to_string(index);

        ASSERT_TRUE(write(account, secrets[index]));
        const auto secret = read(account);

        ASSERT_TRUE(secret) << secret.error().message();
        EXPECT_TRUE(*secret == secrets[index]);
    }
}

TEST_F(UnlockedKeyring, WritingAgainReplacesTheOneItem) {
    ASSERT_TRUE(write("Replaced", "first-key"));
    ASSERT_TRUE(write("Replaced", "second-key"));

    EXPECT_EQ(read("Replaced"), "second-key");
    const auto found = searchWithSecretTool(kService, "Replaced");
    EXPECT_EQ(count(found, "secret = second-key"), 1u);
    EXPECT_EQ(count(found, "secret = first-key"), 0u);
}

TEST_F(UnlockedKeyring, EachServiceAndAccountHasItsOwnItem) {
    const std::string calendar = BundleIdentifier::followedBy(".calendar");
    ASSERT_TRUE(write("OpenAI", "openai-key"));
    ASSERT_TRUE(write("Groq", "groq-key"));
    ASSERT_TRUE(write("OpenAI", "calendar-token", calendar));

    EXPECT_EQ(read("OpenAI"), "openai-key");
    EXPECT_EQ(read("Groq"), "groq-key");
    EXPECT_EQ(read("OpenAI", calendar), "calendar-token");
}

TEST_F(UnlockedKeyring, RemovedAndNeverSavedItemsReadAsNotFound) {
    const auto never = read("NeverSaved");
    ASSERT_FALSE(never);
    EXPECT_EQ(never.error().kind, Kind::notFound);

    ASSERT_TRUE(write("Removed", "key"));
    ASSERT_TRUE(remove("Removed"));
    const auto removed = read("Removed");
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().kind, Kind::notFound);
    EXPECT_TRUE(searchWithSecretTool(kService, "Removed").empty());

    EXPECT_TRUE(remove("Removed")) << "removing what is not there succeeds";
}

TEST_F(UnlockedKeyring, ItemsAreNoltsOwnInThePersonsKeyring) {
    ASSERT_TRUE(write("Anthropic", "sk-ant-visible"));

    const auto found = searchWithSecretTool(kService, "Anthropic");

    EXPECT_EQ(count(found, "label = Nolt: Anthropic (" + kService + ")"), 1u);
    EXPECT_EQ(count(found, "schema = app.nolt.Nolt"), 1u);
    EXPECT_EQ(count(found, "attribute.service = " + kService), 1u);
    EXPECT_EQ(count(found, "attribute.account = Anthropic"), 1u);
}

// Locks the default keyring through the Secret Service, as the desktop does after a timeout
// or when the screen locks.
using RelockedKeyring = KeyStoreTest;

TEST_F(RelockedKeyring, AKeyInALockedKeyringIsReportedLockedNeverMissing) {
    ASSERT_TRUE(write("Gemini", "gemini-key"));
    lockDefaultKeyring();

    const auto secret = read("Gemini");
    const auto removed = remove("Gemini");
    const auto written = write("Gemini", "new-key");

    ASSERT_FALSE(secret);
    ASSERT_FALSE(removed);
    ASSERT_FALSE(written);
    for (const KeyStoreError& error : {secret.error(), removed.error(), written.error()}) {
        EXPECT_EQ(error.kind, Kind::locked) << error.caseName() << " " << error.domain << " " << error.code;
    }
    EXPECT_FALSE(searchWithSecretTool(kService, "Gemini").empty()) << "the locked item stays";
}

using LockedKeyring = KeyStoreTest;

TEST_F(LockedKeyring, NothingCanBeSavedUntilItIsUnlocked) {
    const auto written = write("OpenAI", "sk-proj-never-saved");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, Kind::locked) << written.error().domain << " " << written.error().code;
    EXPECT_EQ(written.error().message(),
              "Your keyring is locked, so Nolt can't use the keys saved in it. Unlock it in Passwords and Keys "
              "(or sign in to your desktop again), then try again.");
    EXPECT_EQ(written.error().message().find("sk-proj"), std::string::npos);

    const auto secret = read("OpenAI");
    ASSERT_FALSE(secret);
    EXPECT_EQ(secret.error().kind, Kind::notFound);
}

using NoKeyring = KeyStoreTest;

TEST_F(NoKeyring, EveryOperationSaysThereIsNoKeyringAndNothingIsStoredElsewhere) {
    const auto secret = read("OpenAI");
    const auto written = write("OpenAI", "sk-proj-nowhere");
    const auto removed = remove("OpenAI");

    ASSERT_FALSE(secret);
    ASSERT_FALSE(written);
    ASSERT_FALSE(removed);
    for (const KeyStoreError& error : {secret.error(), written.error(), removed.error()}) {
        EXPECT_EQ(error.kind, Kind::unavailable) << error.caseName() << " " << error.domain << " " << error.code;
        EXPECT_EQ(error.message(),
                  "Nolt couldn't reach your desktop's keyring, so it can't keep keys. Start the keyring (GNOME "
                  "Keyring or KWallet), then try again; Nolt never saves keys in a plain file.");
    }
}

}  // namespace
}  // namespace nolt::test
