// The devices center's pairings against a real gnome-keyring, each suite in its own private
// session made by tests/support/services/keyring.sh (see tests/CMakeLists.txt): an unlocked
// login keyring keeps the pair key and gives it back after a restart until "Unpair" removes it;
// a locked keyring or none refuses to keep it, and the pairing is not recorded. The cloud
// center's switch keeps its key there too, and says so when it cannot; the paired recorder is
// given that very key on its next connection.
#include <gtest/gtest.h>

#include "app/recorder/RecorderCloudCenter.h"
#include "handoff/CloudHandoffKeys.h"
#include "handoff/HandoffFixtures.h"
#include "handoff/RecorderPairKeys.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/app/FakeFileQuestions.h"
#include "../RecorderDevicesFixture.h"

namespace nolt {
namespace {

struct SecretKeys {
    SecretServiceKeyStore store;
};
struct KeyringFixture : ::testing::Test, SecretKeys, test::DevicesFixture {
    KeyringFixture() : test::DevicesFixture(store) { syncedPanel.chosen = home.path() / "Sync"; }

    // The folder panel, answering with the scratch home's synced folder.
    FakeFileQuestions syncedPanel;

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

// Switches cloud handoff on over a synced folder in the scratch home; what the center then says.
std::optional<std::string> switchCloudOn(KeyringFixture& fixture, RecorderCloudCenter& cloud) {
    const std::filesystem::path synced = fixture.home.path() / "Sync";
    std::filesystem::create_directories(synced);
    cloud.chooseFolder();
    cloud.setEnabled(true);
    fixture.runPending();
    EXPECT_TRUE(fixture.settle([&] { return !cloud.busy.get(); }));
    return cloud.error.get();
}

TEST_F(UnlockedDevicesKeyring, CloudHandoffKeepsItsKeyInTheKeyring) {
    std::filesystem::create_directories(home.path() / "Library");
    RecorderCloudCenter cloud(RecorderCloudCenter::Services{.loop = loop,
                                                            .files = test::diskFiles(),
                                                            .keys = store,
                                                            .libraryRoot = home.path() / "Library",
                                                            .panels = syncedPanel});
    EXPECT_EQ(switchCloudOn(*this, cloud), std::nullopt);
    EXPECT_TRUE(cloud.preferences.get().enabled);
    EXPECT_EQ(cloud.status.get(), RecorderCloudCenter::statusReady);
    const auto kept = await(CloudHandoffKeys::readAll(store));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 1u);
}

TEST_F(UnlockedDevicesKeyring, APairedRecorderIsGivenTheCloudKeyTheKeyringHolds) {
    std::filesystem::create_directories(home.path() / "Library");
    RecorderCloudCenter cloud(RecorderCloudCenter::Services{.loop = loop,
                                                            .files = test::diskFiles(),
                                                            .keys = store,
                                                            .libraryRoot = home.path() / "Library",
                                                            .panels = syncedPanel});
    center->cloudHandoff.set(cloud);
    const auto [pairID, key] = pairRecorder();
    test::TemporaryDirectory phone;
    std::vector<CloudHandoffKey> given;
    auto receipt = await(deliver(pairID, key, test::recordBundle(test::diskFiles(), phone.path(), 1, 0), &given));
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    EXPECT_TRUE(given.empty());

    ASSERT_EQ(switchCloudOn(*this, cloud), std::nullopt);
    const auto kept = await(CloudHandoffKeys::readAll(store));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 1u);
    receipt = await(deliver(pairID, key, test::recordBundle(test::diskFiles(), phone.path(), 1, 0), &given));
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    EXPECT_EQ(given, *kept);
}

void expectCloudRefused(KeyringFixture& fixture, const std::string& sentence) {
    std::filesystem::create_directories(fixture.home.path() / "Library");
    RecorderCloudCenter cloud(RecorderCloudCenter::Services{.loop = fixture.loop,
                                                            .files = test::diskFiles(),
                                                            .keys = fixture.store,
                                                            .libraryRoot = fixture.home.path() / "Library",
                                                            .panels = fixture.syncedPanel});
    EXPECT_EQ(switchCloudOn(fixture, cloud), sentence);
    EXPECT_FALSE(cloud.preferences.get().enabled);
    EXPECT_EQ(cloud.status.get(), RecorderCloudCenter::statusOff);
}

TEST_F(LockedDevicesKeyring, CloudHandoffStaysOffWhileTheKeyringIsLocked) {
    expectCloudRefused(*this, message(LocalHandoffError::keychain(0)));
}

TEST_F(NoKeyringDevicesKeyring, CloudHandoffIsUnavailableWithoutAKeyring) {
    expectCloudRefused(*this, message(CloudHandoffError::unavailable));
}

}  // namespace
}  // namespace nolt
