// The devices center's pairings against a real gnome-keyring, each suite in its own private
// session made by tests/support/services/keyring.sh (see tests/CMakeLists.txt): an unlocked
// login keyring keeps the pair key and gives it back after a restart until "Unpair" removes it;
// a locked keyring or none refuses to keep it, and the pairing is not recorded.
#include <gtest/gtest.h>

#include "handoff/RecorderPairKeys.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "../RecorderDevicesFixture.h"

namespace nolt {
namespace {

struct SecretKeys {
    SecretServiceKeyStore store;
};
struct KeyringFixture : ::testing::Test, SecretKeys, test::DevicesFixture {
    KeyringFixture() : test::DevicesFixture(store) {}

    std::expected<std::string, KeyStoreError> stored(const UUID& pairID) {
        return await(store.read(RecorderPairKeys::service(), pairID.text()));
    }

    // Pairs as far as the person's answer; the recorder's proof is on its way.
    std::optional<std::expected<LocalMessage, HandoffError>> answer;
    UUID offerAndAccept() {
        center->beginPairing();
        EXPECT_TRUE(settle([&] { return center->port.get().has_value(); }));
        auto offered = await(offer(*center->pairingLink()));
        EXPECT_TRUE(offered);
        EXPECT_TRUE(settle([&] { return center->confirmation.get().has_value(); }));
        // Both sides hold the words before the person answers.
        EXPECT_EQ(center->confirmation.get(), offered->words);
        center->answerWords(true);
        held = std::move(*offered);
        recorder.spawn(test::storeResult(confirm(held), answer));
        EXPECT_TRUE(settle([&] {
            loop.advance(0.1);
            return answer.has_value();
        }));
        return held.link.pairID;
    }
    test::RecorderPairing held;
};

using UnlockedDevicesKeyring = KeyringFixture;
using LockedDevicesKeyring = KeyringFixture;
using NoKeyringDevicesKeyring = KeyringFixture;

TEST_F(UnlockedDevicesKeyring, ThePairKeyIsKeptInTheKeyringAndUnpairRemovesIt) {
    const UUID pairID = offerAndAccept();
    ASSERT_TRUE(*answer) << handoffMessage(answer->error());
    EXPECT_EQ((*answer)->kind, LocalMessage::Kind::paired);
    const auto kept = stored(pairID);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, std::string(held.key.begin(), held.key.end()));

    // A restart reads it back from the keyring and listens for the recorder.
    make();
    center->start();
    ASSERT_TRUE(settle([&] { return center->status.get() == RecorderDevicesCenter::statusReady; }));
    center->forget(center->devices.get().peers.front());
    ASSERT_TRUE(settle([&] { return center->devices.get().peers.empty() && !center->port.get(); }));
    const auto gone = stored(pairID);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, KeyStoreError::Kind::notFound);
}

void expectRefusedToKeep(KeyringFixture& fixture) {
    fixture.offerAndAccept();
    const std::string sentence = message(LocalHandoffError::keychain(0));
    ASSERT_TRUE(fixture.answer);
    ASSERT_FALSE(*fixture.answer);
    EXPECT_EQ(fixture.answer->error(), HandoffError(LocalRemoteError{sentence}));
    EXPECT_EQ(fixture.center->error.get(), sentence);
    EXPECT_TRUE(fixture.center->devices.get().peers.empty());
    // The invitation stays for another try.
    EXPECT_TRUE(fixture.center->invitation.get());
}

TEST_F(LockedDevicesKeyring, APairingIsNotRecordedWhileTheKeyringIsLocked) { expectRefusedToKeep(*this); }

TEST_F(NoKeyringDevicesKeyring, APairingIsNotRecordedWithoutAKeyring) { expectRefusedToKeep(*this); }

}  // namespace
}  // namespace nolt
