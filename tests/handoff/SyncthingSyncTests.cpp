// The recorder's copy of the synced folder and this computer's, kept in step by two Syncthing
// instances on loopback (discovery, relays and announcements off; their own homes and ports),
// started and stopped by the test: an envelope goes from the recorder's outbox to this
// computer's inbox, and the receipt comes back.
#include "handoff/CloudCaptureOutbox.h"
#include "handoff/CloudCaptureReceiver.h"

#include "HandoffFixtures.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Polls `done` every half second for up to two minutes.
bool eventually(const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 240; ++attempt) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

TEST(SyncthingSync, AnEnvelopeAndItsReceiptTravelBetweenTwoSyncthingInstances) {
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    test::FixedClock clock{test::kStart + 7200};
    const fs::path computerFolder = root / "computer-Sync";
    const fs::path recorderFolder = root / "recorder-Sync";
    fs::create_directories(computerFolder);
    fs::create_directories(recorderFolder);
    fs::create_directories(root / "work");
    const std::string command = "python3 '" + std::string(NOLT_HANDOFF_TEST_SCRIPTS) + "/syncthing_pair.py' '" +
                                (root / "work").string() + "' '" + computerFolder.string() + "' '" +
                                recorderFolder.string() + "'";
    // Its standard input open keeps both instances running; closing it stops them.
    std::FILE* pair = ::popen(command.c_str(), "w");
    ASSERT_NE(pair, nullptr);
    struct Stop {
        std::FILE* pair;
        ~Stop() { ::pclose(pair); }
    } stop{pair};

    ASSERT_TRUE(CloudHandoffLocation::makeIdentity(files, computerFolder));
    const CloudHandoffLocation computer = CloudHandoffLocation::resolve(files, computerFolder).value();
    ASSERT_TRUE(eventually([&] {
        auto recorder = CloudHandoffLocation::resolve(files, recorderFolder);
        return recorder && recorder->accountFingerprint == computer.accountFingerprint;
    })) << "the identity did not reach the recorder's copy";
    const CloudHandoffLocation recorder = CloudHandoffLocation::resolve(files, recorderFolder).value();

    const CloudHandoffKey key{UUID::random(), HandoffKey::generate()};
    auto outbox = CloudCaptureOutbox::make(files, root / "outbox", clock).value();
    const CaptureBundle bundle = test::recordBundle(files, root / "captures", 3, 1);
    const UUID id = outbox->enqueue(bundle, key, recorder.accountFingerprint)->captureID;
    ASSERT_EQ(outbox->publishPending(recorder).value(), 1);

    auto receiver = CloudCaptureReceiver::make(files, root / ".nolt-cloud-inbox", clock).value();
    std::optional<CloudReceivedCapture> received;
    ASSERT_TRUE(eventually([&] {
        // Syncthing's temporary names never list; an envelope seen early waits as downloading.
        const std::vector<fs::path> listed = receiver->incoming(computer).value();
        for (const fs::path& envelope : listed) {
            auto taken = receiver->receive(envelope, computer, {key});
            if (taken && *taken) received = std::move(*taken);
        }
        return received.has_value();
    })) << "the envelope did not arrive";
    EXPECT_TRUE(received->capture.validate());
    ASSERT_TRUE(receiver->acknowledge(id, UUID::random(), computer, {key}));
    std::set<UUID> delivered;
    ASSERT_TRUE(eventually([&] {
        delivered = outbox->checkReceipts(recorder, {key})->delivered;
        return !delivered.empty();
    })) << "the receipt did not come back";
    EXPECT_EQ(delivered, std::set<UUID>{id});
}

}  // namespace
}  // namespace nolt
