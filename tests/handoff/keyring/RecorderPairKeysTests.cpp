// Pair keys against a real gnome-keyring. Each suite runs in its own private session made by
// tests/support/services/keyring.sh (see tests/CMakeLists.txt): UnlockedPairKeys with an
// unlocked login keyring, LockedPairKeys with one that was never unlocked, NoKeyringPairKeys
// with no Secret Service at all.
#include "handoff/RecorderPairKeys.h"

#include "core/async/ManualLoop.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/FinishTask.h"

#include <gtest/gtest.h>

namespace nolt::test {
namespace {

const UUID kKeyPair = *UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB");

class PairKeysTest : public ::testing::Test {
protected:
    std::expected<std::optional<RecorderPairKeys::Key>, HandoffError> read(const UUID& pairID = kKeyPair) {
        return finishTask(loop, RecorderPairKeys::read(store, pairID));
    }
    std::expected<void, HandoffError> save(std::vector<std::uint8_t> key, const UUID& pairID = kKeyPair) {
        return finishTask(loop, RecorderPairKeys::save(store, std::move(key), pairID));
    }
    std::expected<void, HandoffError> remove(const UUID& pairID = kKeyPair) {
        return finishTask(loop, RecorderPairKeys::remove(store, pairID));
    }

    ManualLoop loop;
    SecretServiceKeyStore store;
};

RecorderPairKeys::Key keyOf(std::uint8_t first) {
    RecorderPairKeys::Key key{};
    for (std::size_t at = 0; at < key.size(); ++at) key[at] = static_cast<std::uint8_t>(first + at * 7);
    return key;
}

std::vector<std::uint8_t> bytesOf(const RecorderPairKeys::Key& key) { return {key.begin(), key.end()}; }

bool isKeychain(const HandoffError& error) {
    const auto* local = std::get_if<LocalHandoffError>(&error);
    return local != nullptr && local->kind() == LocalHandoffError::Case::keychain;
}

using UnlockedPairKeys = PairKeysTest;
using LockedPairKeys = PairKeysTest;
using NoKeyringPairKeys = PairKeysTest;

TEST_F(UnlockedPairKeys, KeepsTheRawBytesUnderTheHandoffServiceAndReplacesThem) {
    EXPECT_EQ(RecorderPairKeys::service(), "app.nolt.Nolt.handoff");
    EXPECT_EQ(read().value(), std::optional<RecorderPairKeys::Key>());
    // A key with a zero byte and bytes above 0x7F is kept byte for byte.
    ASSERT_TRUE(save(bytesOf(keyOf(0))));
    EXPECT_EQ(read().value(), keyOf(0));
    ASSERT_TRUE(save(bytesOf(keyOf(200))));
    EXPECT_EQ(read().value(), keyOf(200));
    const RecorderPairKeys::Key second = keyOf(200);
    EXPECT_EQ(finishTask(loop, store.read("app.nolt.Nolt.handoff", kKeyPair.text())),
              std::string(second.begin(), second.end()));
    EXPECT_EQ(read(UUID::random()).value(), std::optional<RecorderPairKeys::Key>());
}

TEST_F(UnlockedPairKeys, RefusesShortKeysAndDamagedItemsAndRemovesTwice) {
    // The suite's tests share one keyring: this one keeps to a pair id of its own.
    const UUID pairID = UUID::random();
    EXPECT_EQ(save(std::vector<std::uint8_t>(31, 1), pairID).error(), HandoffError(LocalHandoffError::invalidMessage));
    EXPECT_EQ(read(pairID).value(), std::optional<RecorderPairKeys::Key>());
    ASSERT_TRUE(finishTask(loop, store.write(RecorderPairKeys::service(), pairID.text(), std::string(16, 'k'))));
    EXPECT_EQ(read(pairID).error(), HandoffError(LocalHandoffError::keychain(0)));
    EXPECT_TRUE(remove(pairID));
    EXPECT_TRUE(remove(pairID));
    EXPECT_EQ(read(pairID).value(), std::optional<RecorderPairKeys::Key>());
}

TEST_F(LockedPairKeys, NothingCanBeSavedUntilTheKeyringIsUnlocked) {
    EXPECT_TRUE(isKeychain(save(bytesOf(keyOf(1))).error()));
    // A keyring never unlocked holds nothing to find.
    EXPECT_EQ(read().value(), std::optional<RecorderPairKeys::Key>());
}

TEST_F(NoKeyringPairKeys, EveryOperationIsTheKeyringErrorAndNothingIsWrittenElsewhere) {
    EXPECT_TRUE(isKeychain(save(bytesOf(keyOf(1))).error()));
    EXPECT_TRUE(isKeychain(read().error()));
    EXPECT_TRUE(isKeychain(remove().error()));
    EXPECT_EQ(message(LocalHandoffError::keychain(7)),
              "Nolt could not access its device key in the keyring. Unlock the keyring and try again.");
}

}  // namespace
}  // namespace nolt::test
