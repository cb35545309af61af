// The recorder's copy of the synced folder and this computer's, kept in step by rclone (a
// local-to-local copy, so no network): the identity, an envelope and its receipt travel
// through it, and a replaced identity reads as another account.
#include "handoff/CloudCaptureOutbox.h"
#include "handoff/CloudCaptureReceiver.h"
#include "handoff/CloudHandoffPreferences.h"

#include "HandoffFixtures.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// One `rclone copy` from one folder to the other; true when it succeeded.
bool rcloneCopy(const fs::path& from, const fs::path& to) {
    const std::string command = "rclone copy --config /dev/null --quiet '" + from.string() + "' '" + to.string() + "'";
    return std::system(command.c_str()) == 0;
}

TEST(RcloneSync, ACaptureAndItsReceiptTravelThroughTwoCopiesOfTheFolder) {
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    test::FixedClock clock{test::kStart + 7200};
    const fs::path computerFolder = root / "computer" / "Sync";
    const fs::path recorderFolder = root / "recorder" / "Sync";
    fs::create_directories(computerFolder);
    fs::create_directories(recorderFolder);

    // Turning cloud handoff on here makes the identity; the sync takes it to the recorder.
    ASSERT_TRUE(CloudHandoffLocation::makeIdentity(files, computerFolder));
    const CloudHandoffLocation computer = CloudHandoffLocation::resolve(files, computerFolder).value();
    CloudHandoffPreferences preferences;
    preferences.enabled = true;
    preferences.accountFingerprint = computer.accountFingerprint;
    preferences.folder = computerFolder.string();
    EXPECT_EQ(CloudHandoffLocation::resolve(files, recorderFolder).error(),
              HandoffError(CloudHandoffError::unavailable));
    ASSERT_TRUE(rcloneCopy(computerFolder, recorderFolder));
    const CloudHandoffLocation recorder = CloudHandoffLocation::resolve(files, recorderFolder).value();
    EXPECT_EQ(recorder.accountFingerprint, computer.accountFingerprint);

    const CloudHandoffKey key{UUID::random(), HandoffKey::generate()};
    auto outbox = CloudCaptureOutbox::make(files, root / "recorder" / "outbox", clock).value();
    const CaptureBundle bundle = test::recordBundle(files, root / "recorder" / "captures", 3, 1);
    const UUID id = outbox->enqueue(bundle, key, recorder.accountFingerprint)->captureID;
    ASSERT_EQ(outbox->publishPending(recorder).value(), 1);
    ASSERT_TRUE(rcloneCopy(recorderFolder, computerFolder));

    auto receiver = CloudCaptureReceiver::make(files, root / "computer" / ".nolt-cloud-inbox", clock).value();
    ASSERT_TRUE(preferences.validateAccount(computer));
    const std::vector<fs::path> incoming = receiver->incoming(computer).value();
    ASSERT_EQ(incoming, std::vector<fs::path>{computer.inbox / HandoffEnvelope::fileName(id)});
    const CloudReceivedCapture received = receiver->receive(incoming[0], computer, {key}).value().value();
    EXPECT_TRUE(received.capture.validate());
    ASSERT_TRUE(receiver->acknowledge(id, UUID::random(), computer, {key}));
    ASSERT_TRUE(rcloneCopy(computerFolder, recorderFolder));
    const CloudReceiptCheck check = outbox->checkReceipts(recorder, {key}).value();
    EXPECT_EQ(check.delivered, std::set<UUID>{id});
    EXPECT_EQ(check.issues, std::vector<std::string>{});

    // Another device's identity synced over this one's: the confirmed account no longer holds.
    test::writeFile(recorderFolder / ".nolt-cloud-identity", "a replaced identity\n");
    ASSERT_TRUE(rcloneCopy(recorderFolder, computerFolder));
    const CloudHandoffLocation replaced = CloudHandoffLocation::resolve(files, computerFolder).value();
    EXPECT_NE(replaced.accountFingerprint, computer.accountFingerprint);
    EXPECT_EQ(preferences.validateAccount(replaced).error(), HandoffError(CloudHandoffError::accountChanged));
}

}  // namespace
}  // namespace nolt
