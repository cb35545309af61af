/*
 * Plays the phone's side of a watch transfer: packets prepared by a real WatchTransferSender are
 * handed to a WatchTransferReceiver over the same temporary directory. The receiver gathers a
 * capture in a working folder beside its state.json and publishes it to the captures folder once
 * the manifest and the segments it lists are there, in whichever order they came. The tests follow
 * that path through receipts, stored state and folder contents, then disturb it with repeats,
 * contradictory packets and damaged files.
 */
#include "handoff/WatchTransferReceiver.h"

#include "handoff/LocalCaptureManifest.h"
#include "handoff/WatchTransferSender.h"

#include <gtest/gtest.h>

#include "HandoffFixtures.h"
#include "WatchTransferFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Kind = WatchTransferFile::Kind;

const HandoffError kReceiverConflict = WatchTransferError::conflict;
const HandoffError kReceiverInvalidPacket = WatchTransferError::invalidPacket;

// Packets as a real watch sender describes them: the segments, then the manifest.
struct SealedWatchCapture {
    // Packets hold paths, not bytes, so the watch folders they point into must outlive them.
    UUID id;
    std::vector<WatchTransferPacket> segments;
    WatchTransferPacket manifest;
};

class WatchTransferReceiverTest : public ::testing::Test {
protected:
    // Each call records under a new UUID, so one test can hold several captures in the same watch
    // folders. Sizes and seeds depend on the index alone: segments within a capture differ, while
    // the first segment of two captures has the same 64 bytes.
    SealedWatchCapture sealed(int segments, bool consent = true) {
        test::WatchRecording recording(files, root / "watch" / "captures", consent);
        for (int i = 0; i < segments; ++i) recording.addSegment(64 + i, static_cast<std::uint32_t>(i + 7));
        recording.finish();
        auto sender = WatchTransferSender::open(root / "watch" / "transfer", root / "watch" / "captures", files);
        EXPECT_TRUE(sender && sender->registerCapture(recording.bundle()));
        // The state's optional manifest is dereferenced below, which requires registerCapture to
        // have described the finished recording.
        const WatchTransferSender::State state = *sender->load(recording.id());
        SealedWatchCapture capture{
            recording.id(),
            {},
            {*state.manifest, root / "watch" / "transfer" / recording.id().text() / "manifest.json"}};
        for (const WatchTransferFile& file : state.segments) {
            capture.segments.push_back({file, recording.bundle().segmentsDirectory() / file.name});
        }
        return capture;
    }
    std::expected<WatchTransferReceipt, HandoffError> deliver(const WatchTransferPacket& packet) {
        return receiver.receive(packet.url, packet.file);
    }
    fs::path published(const UUID& id) const { return root / "phone" / "captures" / CaptureBundle::directoryName(id); }
    // Reads the state back from disk, so the tests see what was really saved and not what the
    // receiver holds in memory. It needs a state.json, which means at least one accepted packet
    // for this capture.
    WatchTransferReceiver::State stateOf(const UUID& id) const {
        return *WatchTransferReceiver::State::decode(
            test::readFile(root / "phone" / "transfer" / id.text() / "state.json"));
    }

    // receiver is initialised from root and files, so both must be declared before it; they are
    // then also destroyed after it.
    test::TemporaryDirectory root;
    PosixFileSystem files;
    WatchTransferReceiver receiver =
        *WatchTransferReceiver::open(root / "phone" / "transfer", root / "phone" / "captures", files);
};

TEST_F(WatchTransferReceiverTest, SegmentsThenTheManifestPublishTheCaptureInOneMove) {
    const SealedWatchCapture capture = sealed(2);
    const WatchTransferReceipt first = *deliver(capture.segments[0]);
    // The receipt carries no manifest digest as long as the capture is incomplete. The sender can
    // tell from it that this file arrived, but not that the recording is published.
    EXPECT_EQ(first, WatchTransferReceipt::make(capture.segments[0].file, std::nullopt));
    const fs::path working = root / "phone" / "transfer" / capture.id.text();
    EXPECT_EQ(test::namesIn(working),
              (std::vector<std::string>{CaptureBundle::directoryName(capture.id), "state.json"}));
    EXPECT_EQ(stateOf(capture.id).segments, std::vector<WatchTransferFile>{capture.segments[0].file});
    EXPECT_FALSE(stateOf(capture.id).completed);
    EXPECT_EQ(*deliver(capture.segments[0]), first) << "a repeat is answered again";
    ASSERT_TRUE(deliver(capture.segments[1]));
    EXPECT_EQ(stateOf(capture.id).segments.size(), 2u) << "and recorded once";
    EXPECT_FALSE(fs::exists(published(capture.id)));

    const WatchTransferReceipt done = *deliver(capture.manifest);
    EXPECT_EQ(done.completedManifestSHA256, capture.manifest.file.sha256);
    // The bundle folder has left the working folder for the captures folder, and only the state
    // stays behind.
    EXPECT_EQ(test::namesIn(working), std::vector<std::string>{"state.json"});
    const CaptureBundle bundle(published(capture.id), files);
    ASSERT_TRUE(bundle.validate());
    EXPECT_EQ(test::readFile(bundle.segmentsDirectory() / "0002.aac"), test::readFile(capture.segments[1].url));
    EXPECT_TRUE(fs::exists(bundle.consentURL()));
    // What the phone publishes, it can deliver on to the computer.
    auto onwards = LocalCaptureManifest::make(bundle);
    ASSERT_TRUE(onwards) << handoffMessage(onwards.error());
    EXPECT_EQ(onwards->segments.size(), 2u);

    // After publication a repeated segment is answered with the manifest's digest too, unlike its
    // first receipt, so a late repeat also reports completion.
    for (const WatchTransferPacket& packet : {capture.segments[0], capture.segments[1], capture.manifest}) {
        EXPECT_EQ(deliver(packet)->completedManifestSHA256, capture.manifest.file.sha256) << packet.file.name;
    }
}

TEST_F(WatchTransferReceiverTest, AManifestFirstWaitsForItsLastSegment) {
    const SealedWatchCapture capture = sealed(3, false);
    // The manifest is accepted with nothing to go with it. Segments 3 and 1 follow without
    // completing the capture, and segment 2 closes the gap, so its receipt is the first to carry
    // the digest.
    EXPECT_FALSE(deliver(capture.manifest)->completedManifestSHA256);
    EXPECT_FALSE(deliver(capture.segments[2])->completedManifestSHA256);
    EXPECT_FALSE(deliver(capture.segments[0])->completedManifestSHA256);
    EXPECT_EQ(deliver(capture.segments[1])->completedManifestSHA256, capture.manifest.file.sha256);
    EXPECT_TRUE(stateOf(capture.id).completed);
    EXPECT_FALSE(fs::exists(published(capture.id) / "consent.json"));
}

// Two refusals are told apart here. A conflict is a packet that is sound in itself but contradicts
// what is held or listed; an invalid packet is one that doesn't fit its own bytes or this capture.
TEST_F(WatchTransferReceiverTest, PacketsThatDisagreeWithWhatIsHeldAreRefused) {
    const SealedWatchCapture capture = sealed(2);
    const SealedWatchCapture other = sealed(1);
    ASSERT_TRUE(deliver(capture.segments[0]));
    const WatchTransferReceiver::State held = stateOf(capture.id);

    test::writeFile(root / "packet", "other audio");
    // The descriptor is true to its bytes, so the only objection is that 0001.aac is already held
    // with different content.
    const WatchTransferFile sameName = *WatchTransferFile::make(capture.id, Kind::segment, "0001.aac", "other audio");
    EXPECT_EQ(receiver.receive(root / "packet", sameName).error(), kReceiverConflict);

    WatchTransferFile damaged = capture.segments[1].file;
    // Sixty-four times f has the form of a digest, so the refusal comes from comparing it with the
    // bytes.
    damaged.sha256 = std::string(64, 'f');
    EXPECT_EQ(receiver.receive(capture.segments[1].url, damaged).error(), kReceiverInvalidPacket);

    const fs::path photo = root / (UUID::random().text() + ".jpg");
    test::writeFile(photo, test::jpegBytes(200));
    // make accepts this photo, so its descriptor is valid; the receiver still refuses it for a
    // watch capture.
    auto photoFile =
        *WatchTransferFile::make(capture.id, Kind::photo, photo.filename().string(), test::readFile(photo));
    EXPECT_EQ(receiver.receive(photo, photoFile).error(), kReceiverInvalidPacket);

    // The other capture's manifest sent as this capture's.
    WatchTransferFile foreign = other.manifest.file;
    // Size and digest still match the file, so only the manifest's own content can show that it
    // belongs to another capture.
    foreign.captureID = capture.id;
    EXPECT_EQ(receiver.receive(other.manifest.url, foreign).error(), kReceiverInvalidPacket);
    EXPECT_EQ(stateOf(capture.id), held) << "nothing changed";

    // A manifest that leaves out a segment already held.
    const SealedWatchCapture shorter = sealed(1);
    ASSERT_TRUE(deliver(shorter.segments[0]));
    test::writeFile(root / "extra", "audio the manifest never listed");
    WatchTransferFile extra =
        *WatchTransferFile::make(shorter.id, Kind::segment, "0002.aac", test::readFile(root / "extra"));
    // Before a manifest has arrived there is no list to check against, so the extra segment is
    // accepted and the contradiction appears only with the manifest.
    ASSERT_TRUE(receiver.receive(root / "extra", extra));
    EXPECT_EQ(deliver(shorter.manifest).error(), kReceiverConflict);

    // Once a manifest is accepted, another one and unlisted segments are conflicts.
    ASSERT_TRUE(deliver(capture.manifest));
    WatchTransferManifest changed = *WatchTransferManifest::decode(test::readFile(capture.manifest.url));
    // Other markers give other bytes and so another digest, although the manifest still describes
    // the same capture.
    changed.markers = "[]";
    const std::string changedBytes = *changed.encoded();
    test::writeFile(root / "changed.json", changedBytes);
    EXPECT_EQ(receiver
                  .receive(root / "changed.json",
                           *WatchTransferFile::make(capture.id, Kind::manifest, "manifest.json", changedBytes))
                  .error(),
              kReceiverConflict);
    test::writeFile(root / "unlisted", "unlisted");
    WatchTransferFile unlisted = *WatchTransferFile::make(capture.id, Kind::segment, "0003.aac", "unlisted");
    EXPECT_EQ(receiver.receive(root / "unlisted", unlisted).error(), kReceiverConflict);
}

TEST_F(WatchTransferReceiverTest, APublishedCaptureAnswersRepeatsOnlyWhileItIsWhole) {
    const SealedWatchCapture capture = sealed(1);
    ASSERT_TRUE(deliver(capture.segments[0]));
    ASSERT_TRUE(deliver(capture.manifest)->completedManifestSHA256);

    // A trailing space leaves the JSON's meaning unchanged, so the conflict shows that the
    // published file is compared more strictly than by its parsed values.
    test::writeFile(published(capture.id) / "capture.json",
                    test::readFile(published(capture.id) / "capture.json") + " ");
    EXPECT_EQ(deliver(capture.manifest).error(), kReceiverConflict);
    fs::remove_all(published(capture.id));
    // The saved state still records the capture as completed, but that alone is not enough for a
    // receipt: the published folder has to be there as well.
    const auto gone = deliver(capture.segments[0]);
    EXPECT_EQ(gone.error(), HandoffError(WatchTransferError::missingFile));
    EXPECT_EQ(handoffMessage(gone.error()), "A pending watch recording is missing a file.");
}

TEST_F(WatchTransferReceiverTest, ADamagedStagedSegmentKeepsTheCaptureUnpublished) {
    const SealedWatchCapture capture = sealed(2);
    ASSERT_TRUE(deliver(capture.segments[0]));
    ASSERT_TRUE(deliver(capture.segments[1]));
    const fs::path staged = root / "phone" / "transfer" / capture.id.text() / CaptureBundle::directoryName(capture.id) /
                            "segments" / "0002.aac";
    std::string bytes = test::readFile(staged);
    // Flipping one bit keeps the length at 65 bytes, so only a fresh digest of the staged file can
    // reveal the damage. The check made when the segment arrived doesn't stand in for the one
    // before publishing.
    bytes[3] ^= 0x20;
    test::writeFile(staged, bytes);
    EXPECT_EQ(deliver(capture.manifest).error(), kReceiverInvalidPacket);
    EXPECT_FALSE(fs::exists(published(capture.id)));
    EXPECT_FALSE(stateOf(capture.id).completed);
}

TEST_F(WatchTransferReceiverTest, AManifestWithoutSegmentsIsNeverPublished) {
    const SealedWatchCapture capture = sealed(1);
    WatchTransferManifest empty = *WatchTransferManifest::decode(test::readFile(capture.manifest.url));
    // With an empty list no segment would ever be outstanding, so a check for missing segments
    // alone would let this manifest through at once.
    empty.segments.clear();
    const std::string bytes = *empty.encoded();
    test::writeFile(root / "manifest.json", bytes);
    const auto refused = receiver.receive(root / "manifest.json",
                                          *WatchTransferFile::make(capture.id, Kind::manifest, "manifest.json", bytes));
    // Checked ahead of the ASSERT, which would end the test before this line if the manifest were
    // accepted.
    EXPECT_FALSE(fs::exists(published(capture.id)));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), HandoffError(WatchTransferError::invalidCapture));
}

}  // namespace
}  // namespace nolt
