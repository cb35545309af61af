// The receiver on a small real volume (tests/support/services/mounted-volume.sh tmpfs, 48 MiB):
// the kernel's own ENOSPC in the middle of a segment's write, and the free-space check.
#include "handoff/LocalCaptureReceiver.h"

#include "core/base/SystemClock.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include "../HandoffFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool isStorageFull(const std::expected<void, HandoffError>& result) {
    return !result && result.error() == HandoffError(LocalHandoffError::storageFull);
}

// Writes until the volume refuses: what remains free afterwards is nothing.
void fill(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(1 << 16, 'f');
    while (out.write(block.data(), block.size())) {
    }
}

TEST(ReceiverVolume, ARealFullDiskMidWriteIsStorageFullAndTheDeliveryGoesOnOnceThereIsRoom) {
    const char* mounted = std::getenv("NOLT_TEST_VOLUME");
    ASSERT_NE(mounted, nullptr) << "run through mounted-volume.sh tmpfs";
    const fs::path volume(mounted);
    test::TemporaryDirectory recorder;
    PosixFileSystem files;
    SystemClock clock;
    // Segments of 4 MiB: the check asks for 20 MiB free, which the 48 MiB volume has at first.
    const CaptureBundle bundle = test::recordBundle(files, recorder.path(), 3, 0, 4 << 20);
    const LocalCaptureManifest manifest = LocalCaptureManifest::make(bundle).value();
    const UUID id = manifest.captureID;
    const std::string segment = test::readFile(bundle.segmentsDirectory() / "0001.aac");
    const fs::path segments = volume / "inbox" / "partial" / id.text() / CaptureBundle::directoryName(id) / "segments";

    // The temporary file is made a moment after the check passed; meanwhile the volume fills
    // up, so the kernel refuses the write itself.
    FaultInjectingFileSystem slow(files);
    auto receiver = LocalCaptureReceiver::make(slow, volume / "inbox", clock).value();
    ASSERT_EQ(receiver->begin(manifest)->size(), 3u);
    slow.slowDown(FileOperation::open, 1.0);
    auto storing = std::async(std::launch::async, [&] { return receiver->receive(id, "0001.aac", segment); });
    std::this_thread::sleep_for(200ms);
    fill(volume / "filler");
    const auto stored = storing.get();
    slow.clearFaults();
    ASSERT_FALSE(stored);
    EXPECT_TRUE(isStorageFull(stored)) << handoffMessage(stored.error());
    EXPECT_EQ(handoffMessage(stored.error()), "There is not enough space to safely save this recording.");
    EXPECT_TRUE(test::namesIn(segments).empty());

    // Still full: the check refuses before anything is written.
    EXPECT_TRUE(isStorageFull(receiver->receive(id, "0001.aac", segment)));
    EXPECT_TRUE(test::namesIn(segments).empty());

    // Room made, the same delivery goes on and finishes.
    fs::remove(volume / "filler");
    EXPECT_EQ(receiver->begin(manifest)->size(), 3u);
    for (const char* name : {"0001.aac", "0002.aac", "0003.aac"}) {
        const auto again = receiver->receive(id, name, test::readFile(bundle.segmentsDirectory() / name));
        ASSERT_TRUE(again) << handoffMessage(again.error());
    }
    const auto receipt = receiver->finish(id);
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    EXPECT_TRUE(receipt->belongsTo(manifest));
}

}  // namespace
}  // namespace nolt
