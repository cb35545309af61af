/*
 * Drives a sender through the life of a capture on a real temporary folder: registering while
 * recording, sealing after the end, offering files, marking them sent and taking receipts. The
 * tests play recorder and phone themselves, with receipts made by hand from the files the sender
 * lists and times passed in, so nothing waits on a clock. Results are read back through load() and
 * from the folders on disk, where a capture has a state.json and, while sealed and not yet
 * complete, a manifest.json. Sending a file only delays its next offer; a receipt is what takes it
 * off the queue.
 */
#include "handoff/WatchTransferSender.h"

#include "core/base/SHA256.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "handoff/WatchTransferManifest.h"

#include <gtest/gtest.h>

#include "HandoffFixtures.h"
#include "WatchTransferFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = WatchTransferFile::Kind;

// Held as HandoffError so that they compare directly with what error() returns.
const HandoffError kSenderInvalidCapture = WatchTransferError::invalidCapture;
const HandoffError kSenderInvalidPacket = WatchTransferError::invalidPacket;

// Each test gets its own fixture and so its own temporary folder, with captures and transfer side
// by side in it.
class WatchTransferSenderTest : public ::testing::Test {
protected:
    // The file system is passed in so that a test can put a fault-injecting one under the sender.
    // The sender goes on using it after opening, so it must outlive the sender.
    WatchTransferSender openSender(FileSystem& through) {
        auto sender = WatchTransferSender::open(root / "transfer", captures, through);
        EXPECT_TRUE(sender) << handoffMessage(sender.error());
        return *sender;
    }
    // A finished recording of `segments` segments, registered and sealed.
    test::WatchRecording sealedRecording(WatchTransferSender& sender, int segments) {
        test::WatchRecording recording(files, captures);
        // Both arguments change with i: three segments are asked for as (100, 1), (101, 2) and
        // (102, 3).
        for (int i = 0; i < segments; ++i) recording.addSegment(100 + i, static_cast<std::uint32_t>(i + 1));
        // This has to come before registering: a bundle still being recorded gets its segments
        // listed but no manifest.
        recording.finish();
        EXPECT_TRUE(sender.registerCapture(recording.bundle()));
        return recording;
    }
    fs::path stateFolder(const UUID& id) const { return root / "transfer" / id.text(); }

    test::TemporaryDirectory root;
    // Built from root, so root must stay declared above it; members are initialised in the order
    // of their declaration.
    fs::path captures = root / "captures";
    PosixFileSystem files;
    Timestamp t{test::kStart + 100};
};

// Registering can be repeated as the recording grows. A call during recording lists the segments
// found so far, and a successful call after the end also fixes the list in a manifest.
TEST_F(WatchTransferSenderTest, RegisteringWhileRecordingThenAfterTheEndSealsEverySegment) {
    WatchTransferSender sender = openSender(files);
    test::WatchRecording recording(files, captures);
    recording.addSegment(300, 1);
    recording.addSegment(200, 2);
    // The name has no segment number. While the recording runs such a file is passed over, so the
    // state below lists two segments and not three.
    test::writeFile(recording.bundle().segmentsDirectory() / "take.aac", "being written");
    ASSERT_TRUE(sender.registerCapture(recording.bundle()));
    WatchTransferSender::State state = *sender.load(recording.id());
    ASSERT_EQ(state.segments.size(), 2u);
    EXPECT_EQ(state.segments[1].name, "0002.aac");
    EXPECT_EQ(state.segments[1].sha256, SHA256::hexDigest(recording.segments().at("0002.aac")));
    EXPECT_FALSE(state.manifest);
    EXPECT_FALSE(fs::exists(stateFolder(recording.id()) / "manifest.json"));

    recording.addSegment(50, 3);
    recording.finish();
    EXPECT_EQ(sender.registerCapture(recording.bundle()).error(), kSenderInvalidCapture)
        << "once ended, a file that is no segment cannot be carried";
    fs::remove(recording.bundle().segmentsDirectory() / "take.aac");
    ASSERT_TRUE(sender.registerCapture(recording.bundle()));
    state = *sender.load(recording.id());
    ASSERT_TRUE(state.manifest);
    const std::string manifestBytes = test::readFile(stateFolder(recording.id()) / "manifest.json");
    // The digest is taken over the very bytes in manifest.json. It is also the value a receipt
    // must carry to complete the capture, so file and state have to agree.
    EXPECT_EQ(state.manifest->sha256, SHA256::hexDigest(manifestBytes));
    const WatchTransferManifest manifest = *WatchTransferManifest::decode(manifestBytes);
    EXPECT_EQ(manifest.segments, state.segments);
    ASSERT_EQ(manifest.segments.size(), 3u);
    EXPECT_EQ(manifest.segments[2].name, "0003.aac");
    EXPECT_EQ(manifest.sidecar, *recording.bundle().readSidecar()->encoded());
    EXPECT_TRUE(manifest.consent);

    // Unchanged files change nothing; a changed one is a conflict; a new one after sealing is refused.
    ASSERT_TRUE(sender.registerCapture(recording.bundle()));
    // state was loaded after sealing; comparing it whole shows that registering again altered
    // nothing, send times included.
    EXPECT_EQ(*sender.load(recording.id()), state);
    test::writeFile(recording.bundle().segmentsDirectory() / "0004.aac", "more");
    EXPECT_EQ(sender.registerCapture(recording.bundle()).error(), kSenderInvalidCapture);
    // Taken away again so that the next refusal can come only from the altered 0001.aac.
    fs::remove(recording.bundle().segmentsDirectory() / "0004.aac");
    test::writeFile(recording.bundle().segmentsDirectory() / "0001.aac", "other bytes");
    // The name is known but its bytes no longer match the recorded digest, hence conflict and not
    // invalidCapture.
    EXPECT_EQ(sender.registerCapture(recording.bundle()).error(), HandoffError(WatchTransferError::conflict));
    // Neither refusal left a trace in the state.
    EXPECT_EQ(*sender.load(recording.id()), state);
}

TEST_F(WatchTransferSenderTest, OnlyTheWatchsOwnBundlesAreTaken) {
    WatchTransferSender sender = openSender(files);
    test::WatchRecording recording(files, captures);
    recording.addSegment(10, 1);
    const fs::path own = recording.bundle().directory();
    std::string lowerName = CaptureBundle::directoryName(recording.id());
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    fs::create_directories(root / "elsewhere");
    const fs::path refused[] = {
        root / "elsewhere" / own.filename(),                      // outside the captures folder
        captures / lowerName,                                     // named in lower-case text
        captures / CaptureBundle::directoryName(UUID::random()),  // the sidecar names another capture
    };
    for (const fs::path& folder : refused) {
        // Each folder is a full copy of an acceptable bundle, so only its place or its name can be
        // the reason for refusal.
        fs::copy(own, folder, fs::copy_options::recursive);
        EXPECT_EQ(sender.registerCapture(CaptureBundle(folder, files)).error(), kSenderInvalidCapture) << folder;
    }
    CaptureSidecar phone = *recording.bundle().readSidecar();
    phone.deviceKind = CaptureSidecar::DeviceKind::iphone;
    // This comes after the copies, which need the bundle while it is still a watch recording.
    ASSERT_TRUE(recording.bundle().writeSidecar(phone));
    EXPECT_EQ(sender.registerCapture(recording.bundle()).error(), kSenderInvalidCapture) << "a phone recording";
    // A refusal comes before anything is written: not even an empty state folder is left.
    EXPECT_EQ(test::namesIn(root / "transfer"), std::vector<std::string>{});
    // The sender must not delete a bundle it refused, as that may be the only copy of the audio.
    for (const fs::path& folder : refused) EXPECT_TRUE(fs::exists(folder / "segments" / "0001.aac"));
}

TEST_F(WatchTransferSenderTest, ARecordingTheComputerWouldRefuseIsNeverSealed) {
    WatchTransferSender sender = openSender(files);
    test::WatchRecording silent(files, captures);
    silent.finish();
    const auto silentRegistered = sender.registerCapture(silent.bundle());
    ASSERT_FALSE(silentRegistered) << "no audio";
    EXPECT_EQ(silentRegistered.error(), kSenderInvalidCapture);
    EXPECT_FALSE(fs::exists(stateFolder(silent.id()) / "manifest.json"));

    test::WatchRecording gap(files, captures);
    gap.addSegment(20, 1);
    gap.addSegment(20, 2);
    gap.addSegment(20, 3);
    // Nothing is registered yet, so the sender first meets this capture with only 0001 and 0003
    // and has to find the gap from the names.
    fs::remove(gap.bundle().segmentsDirectory() / "0002.aac");
    gap.finish();
    const auto gapRegistered = sender.registerCapture(gap.bundle());
    ASSERT_FALSE(gapRegistered) << "a lost segment";
    EXPECT_EQ(gapRegistered.error(), kSenderInvalidCapture);
    EXPECT_FALSE(fs::exists(stateFolder(gap.id()) / "manifest.json"));
    EXPECT_TRUE(fs::exists(gap.bundle().segmentsDirectory() / "0003.aac")) << "the watch keeps its copy";
    // Refused recordings are not counted, so they do not keep the transfer looking unfinished.
    EXPECT_EQ(*sender.pendingCaptureCount(), 0u);
}

TEST_F(WatchTransferSenderTest, EachUnacknowledgedFileIsOfferedAgainAfterSixtySeconds) {
    WatchTransferSender sender = openSender(files);
    const test::WatchRecording recording = sealedRecording(sender, 2);
    const WatchTransferSender::State state = *sender.load(recording.id());
    // The outer result holds a failure and the inner one is empty when no file is due. The empty
    // case becomes "nothing" so that it can be compared like a name.
    auto next = [&](Timestamp now) -> std::string {
        auto packet = sender.nextPacket(now);
        EXPECT_TRUE(packet) << handoffMessage(packet.error());
        return *packet ? (*packet)->file.name : "nothing";
    };
    const auto packet = **sender.nextPacket(t);
    EXPECT_EQ(packet.file, state.segments[0]);
    EXPECT_EQ(test::readFile(packet.url), recording.segments().at("0001.aac"));
    ASSERT_TRUE(sender.markSent(state.segments[0], t));
    EXPECT_EQ(next(t), "0002.aac");
    ASSERT_TRUE(sender.markSent(state.segments[1], t));
    EXPECT_EQ(next(t), "manifest.json") << "the manifest does not wait for the segments' receipts";
    ASSERT_TRUE(sender.markSent(*state.manifest, t));
    // The wait runs from the time given to markSent and ends at exactly 60 seconds: nothing is due
    // at t + 59.5, the first file is at t + 60.
    EXPECT_EQ(next(t + 59.5), "nothing");
    EXPECT_EQ(next(t + 60), "0001.aac");
    // All three files were marked sent at t, so without this call nothing would be due at t again.
    ASSERT_TRUE(sender.retryPending());
    EXPECT_EQ(next(t), "0001.aac");

    WatchTransferFile changed = state.segments[0];
    // Name and capture still match, only the digest differs. A file is matched by its contents
    // too, so a receipt for other bytes cannot release this one.
    changed.sha256 = std::string(64, '0');
    EXPECT_EQ(sender.markSent(changed, t).error(), kSenderInvalidPacket);
    EXPECT_EQ(sender.acknowledge(WatchTransferReceipt::make(changed, std::nullopt)).error(), kSenderInvalidPacket);

    // A pending file deleted by hand stops the queue at it, naming the failure.
    fs::remove(recording.bundle().segmentsDirectory() / "0001.aac");
    // 0002.aac and the manifest are due as well, yet the sender reports the failure and does not
    // move on to them. Another 600 seconds change nothing.
    EXPECT_EQ(sender.nextPacket(t).error(), kSenderInvalidPacket);
    EXPECT_EQ(sender.nextPacket(t + 600).error(), kSenderInvalidPacket);
}

TEST_F(WatchTransferSenderTest, CapturesAreServedInTheOrderOfTheirIdentifiers) {
    WatchTransferSender sender = openSender(files);
    std::vector<UUID> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(sealedRecording(sender, 1).id());
    // Sorted by text, because the order of registering need not be the order of the identifiers.
    std::sort(ids.begin(), ids.end(), [](const UUID& a, const UUID& b) { return a.text() < b.text(); });
    for (const UUID& id : ids) {
        auto packet = **sender.nextPacket(t);
        EXPECT_EQ(packet.file.captureID, id);
        ASSERT_TRUE(sender.markSent(packet.file, t));
        // With its one segment marked, the capture still has its manifest to offer, and that goes
        // out before the next capture's segment.
        packet = **sender.nextPacket(t);
        EXPECT_EQ(packet.file.kind, Kind::manifest);
        ASSERT_TRUE(sender.markSent(packet.file, t));
    }
    // Sent does not mean delivered: without receipts all three captures stay pending.
    EXPECT_EQ(*sender.pendingCaptureCount(), 3u);
}

TEST_F(WatchTransferSenderTest, ReceiptsDeleteWhatThePhoneHoldsAndTheDigestCompletesTheCapture) {
    WatchTransferSender sender = openSender(files);
    // This capture is never finished here. It stays pending throughout, which accounts for one in
    // each of the counts below.
    test::WatchRecording running(files, captures);
    running.addSegment(40, 9);
    ASSERT_TRUE(sender.registerCapture(running.bundle()));
    const WatchTransferFile early = sender.load(running.id())->segments[0];
    EXPECT_EQ(sender.acknowledge(WatchTransferReceipt::make(early, std::string(64, 'a'))).error(), kSenderInvalidPacket)
        << "no manifest yet";

    const test::WatchRecording recording = sealedRecording(sender, 3);
    const WatchTransferSender::State state = *sender.load(recording.id());
    ASSERT_TRUE(sender.acknowledge(WatchTransferReceipt::make(state.segments[0], std::nullopt)));
    EXPECT_FALSE(fs::exists(recording.bundle().segmentsDirectory() / "0001.aac"));
    EXPECT_FALSE(*sender.isPending(state.segments[0]));
    EXPECT_TRUE(*sender.isPending(state.segments[1]));
    ASSERT_TRUE(sender.acknowledge(WatchTransferReceipt::make(*state.manifest, std::nullopt)));
    EXPECT_TRUE(*sender.isPending(*state.manifest)) << "a manifest receipt without the digest changes nothing";
    // The digest has the right length but is not that of the sealed manifest, so the receipt is
    // refused although its file is a valid one.
    EXPECT_EQ(sender.acknowledge(WatchTransferReceipt::make(state.segments[1], std::string(64, 'b'))).error(),
              kSenderInvalidPacket);
    WatchTransferReceipt otherSchema = WatchTransferReceipt::make(state.segments[1], std::nullopt);
    otherSchema.schemaVersion = 2;
    EXPECT_EQ(sender.acknowledge(otherSchema).error(), kSenderInvalidPacket);
    // Still two: the running capture, and this one with only 0001.aac acknowledged.
    EXPECT_EQ(*sender.pendingCaptureCount(), 2u);

    // 0002.aac never had an accepted receipt of its own. The matching digest stands for the whole
    // capture, so it settles every file at once, and it may arrive on a segment's receipt as well
    // as on the manifest's.
    ASSERT_TRUE(sender.acknowledge(WatchTransferReceipt::make(state.segments[2], state.manifest->sha256)));
    EXPECT_FALSE(fs::exists(recording.bundle().directory()));
    EXPECT_FALSE(fs::exists(stateFolder(recording.id()) / "manifest.json"));
    // The state outlives the bundle as the record that this capture was handed over. Without it, a
    // bundle that returned would look new.
    EXPECT_TRUE(fs::exists(stateFolder(recording.id()) / "state.json"));
    EXPECT_EQ(*sender.pendingCaptureCount(), 1u);
    for (const WatchTransferFile& file : state.segments) EXPECT_FALSE(*sender.isPending(file));
    EXPECT_FALSE(*sender.isPending(*state.manifest));
    // A bundle that comes back (restored from a backup) is removed again, not sent again.
    fs::create_directories(recording.bundle().directory());
    // The call names the running capture, not the folder that came back. The next offer must then
    // be the running capture's, even if the completed one's identifier sorts first.
    ASSERT_TRUE(sender.registerCapture(running.bundle()));
    EXPECT_EQ((**sender.nextPacket(t)).file.captureID, running.id());
}

TEST_F(WatchTransferSenderTest, AFullDiskKeepsThePreviousStateAndADamagedStateIsNamed) {
    test::WatchRecording recording(files, captures);
    recording.addSegment(30, 1);
    recording.finish();
    {
        FaultInjectingFileSystem faulty(files);
        WatchTransferSender sender = openSender(faulty);
        // The bundle is opened through the faulty file system too, but no fault is set yet, so
        // sealing succeeds.
        ASSERT_TRUE(sender.registerCapture(CaptureBundle(recording.bundle().directory(), faulty)));
        const WatchTransferSender::State before = *sender.load(recording.id());
        // The first open reads the state; the second makes the temporary file of its new version.
        faulty.failFrom(FileOperation::open, 2, ENOSPC);
        const auto marked = sender.markSent(before.segments[0], t);
        ASSERT_FALSE(marked);
        // ENOSPC from the file system has to reach the caller as storageFull, which has a message
        // of its own.
        EXPECT_EQ(marked.error(), HandoffError(WatchTransferError::storageFull));
        EXPECT_EQ(handoffMessage(marked.error()), "There is not enough space to safely save the watch recording.");
        // load() opens the state file as well, so the fault must be cleared before it.
        faulty.clearFaults();
        // The failure struck the new version's temporary file, so the old state.json is whole and
        // shows no send time for the segment.
        EXPECT_EQ(*sender.load(recording.id()), before);
    }
    // Readable JSON that contradicts itself: 0009.aac is acknowledged while the list of segments
    // is empty.
    test::writeFile(stateFolder(recording.id()) / "state.json",
                    R"({"acknowledged":["0009.aac"],"captureID":")" + recording.id().text() +
                        R"(","completed":false,"lastSent":{},"schemaVersion":1,"segments":[]})");
    // The contradiction is reported on opening, before any capture is served from such a state.
    EXPECT_EQ(WatchTransferSender::open(root / "transfer", captures, files).error(), kSenderInvalidCapture);
}

}  // namespace
}  // namespace nolt
