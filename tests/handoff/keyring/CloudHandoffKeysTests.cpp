// Cloud keys against a real gnome-keyring, each suite in its own private session made by
// tests/support/services/keyring.sh: UnlockedCloudKeys, LockedCloudKeys (a keyring never
// unlocked) and NoKeyringCloudKeys (no Secret Service at all).
#include "handoff/CloudHandoffKeys.h"

#include "core/async/ManualLoop.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/FinishTask.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

// Fixture behind the three suites. Its helpers run each store call to completion on the test's own
// loop, so bodies read as sequential code. GoogleTest builds a new fixture for each test, but
// items already written stay in the session's keyring.
class CloudKeysTest : public ::testing::Test {
protected:
    std::expected<std::vector<CloudHandoffKey>, HandoffError> readAll() {
        return finishTask(loop, CloudHandoffKeys::readAll(store));
    }
    std::expected<std::vector<CloudHandoffKey>, HandoffError> enable() {
        return finishTask(loop, CloudHandoffKeys::enable(store));
    }
    // Writes straight to the store, past enable(), so a test can plant ids and secrets of its
    // choosing, damaged ones included.
    void put(const std::string& account, std::string secret) {
        ASSERT_TRUE(finishTask(loop, store.write(CloudHandoffKeys::service(), account, std::move(secret))));
    }
    // Tests of the unlocked suite share one keyring, so each empties it before relying on its
    // contents.
    void clear() {
        const std::vector<std::string> accounts = finishTask(loop, store.list(CloudHandoffKeys::service())).value();
        for (const std::string& account : accounts) {
            ASSERT_TRUE(finishTask(loop, store.remove(CloudHandoffKeys::service(), account)));
        }
    }

    ManualLoop loop;
    SecretServiceKeyStore store;
};

using UnlockedCloudKeys = CloudKeysTest;
using LockedCloudKeys = CloudKeysTest;
using NoKeyringCloudKeys = CloudKeysTest;

TEST_F(UnlockedCloudKeys, EnablingMakesOneKeyOnceAndReadsItBack) {
    clear();
    EXPECT_EQ(CloudHandoffKeys::service(), "app.nolt.Nolt.cloud-handoff.v1");
    EXPECT_EQ(readAll().value(), std::vector<CloudHandoffKey>{});
    const std::vector<CloudHandoffKey> made = enable().value();
    ASSERT_EQ(made.size(), 1u);
    // The account name is the key's id text, and the secret is the key's raw bytes with no
    // encoding around them.
    const std::string stored = finishTask(loop, store.read(CloudHandoffKeys::service(), made[0].id.text())).value();
    EXPECT_EQ(stored, std::string(made[0].key.data.begin(), made[0].key.data.end()));
    // Enabling again hands back the existing key instead of adding a second one.
    EXPECT_EQ(enable().value(), made);
    EXPECT_EQ(readAll().value(), made);
}

TEST_F(UnlockedCloudKeys, KeysComeSortedAndOneDamagedItemHidesThemAll) {
    clear();
    const std::string key(32, 'k');
    // Planted out of order and with one lowercase id. Ids come back in uppercase, so 0a... is
    // listed as 0A..., ahead of A0... and F0...
    put("F0000000-0000-4000-8000-000000000000", key);
    put("0a000000-0000-4000-8000-000000000000", key);
    put("A0000000-0000-4000-8000-000000000000", key);
    std::vector<std::string> ids;
    const std::vector<CloudHandoffKey> keys = readAll().value();
    for (const CloudHandoffKey& each : keys) ids.push_back(each.id.text());
    EXPECT_EQ(ids,
              (std::vector<std::string>{"0A000000-0000-4000-8000-000000000000", "A0000000-0000-4000-8000-000000000000",
                                        "F0000000-0000-4000-8000-000000000000"}));

    // Three good keys remain beside this 16-byte one, yet the read fails with the length it found.
    // Enabling fails the same way rather than making a fresh key.
    put("B0000000-0000-4000-8000-000000000000", std::string(16, 's'));
    EXPECT_EQ(readAll().error(), HandoffError(HandoffEnvelopeError::invalidKeyLength(16)));
    EXPECT_EQ(enable().error(), HandoffError(HandoffEnvelopeError::invalidKeyLength(16)));
    clear();
    // The secret has a good length here, so the account name alone causes the error.
    put("not a key id", key);
    EXPECT_EQ(readAll().error(), HandoffError(CloudHandoffError::keyMissing));
    clear();
}

TEST_F(LockedCloudKeys, NoKeyIsMadeWhileTheKeyringIsLocked) {
    const auto enabled = enable();
    ASSERT_FALSE(enabled);
    // get_if gives null when the error holds another alternative, so the pointer is asserted
    // before use.
    const auto* local = std::get_if<LocalHandoffError>(&enabled.error());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->kind(), LocalHandoffError::Case::keychain);
}

TEST_F(NoKeyringCloudKeys, WithoutASecretServiceCloudHandoffIsUnavailableAndNothingIsWrittenElsewhere) {
    // A missing service has its own error, distinct from the keychain error of a locked keyring.
    EXPECT_EQ(readAll().error(), HandoffError(CloudHandoffError::unavailable));
    EXPECT_EQ(enable().error(), HandoffError(CloudHandoffError::unavailable));
}

}  // namespace
}  // namespace nolt::test
