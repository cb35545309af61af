/*
 * Tests the receiving end by letting a real outbox seal and publish captures into a folder that
 * the receiver then reads. A capture goes from the inbox to the ready folder on receive. It leaves
 * on acknowledge, which also deletes the envelope and writes a receipt for the outbox to check.
 * The tests break this path at each stage with partial files, wrong keys, replaced envelopes,
 * another account and lost receipts. They then check both the error and what is left on disk.
 */
#include "handoff/CloudCaptureReceiver.h"

#include "HandoffFixtures.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include "core/files/FaultInjectingFileSystem.h"
#include "handoff/CloudCaptureOutbox.h"
#include "handoff/CloudHandoffFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// A recorder's outbox and this computer's receiver over one synced folder.
class CloudReceiver : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    test::FixedClock clock{test::kStart + 7200};
    CloudHandoffKey key{UUID::random(), HandoffKey::generate()};
    CloudHandoffLocation location = CloudHandoffLocation::make(root / "Sync", std::string(64, 'a'));
    // Both ends share one file system, clock and key, but each has its own folder under root. They
    // meet only in the location's inbox.
    std::unique_ptr<CloudCaptureOutbox> outbox = CloudCaptureOutbox::make(files, root / "outbox", clock).value();
    std::unique_ptr<CloudCaptureReceiver> receiver =
        CloudCaptureReceiver::make(files, root / ".nolt-cloud-inbox", clock).value();
    UUID meeting = UUID::random();

    // Seals a new capture and publishes it into the inbox; its envelope's path.
    fs::path sendCapture(int photos = 1) {
        const CaptureBundle bundle = test::recordBundle(files, root / "captures", 2, photos);
        // The upload has to carry the location's own fingerprint, because publishPending passes
        // over uploads queued for another account.
        const CloudCaptureUpload upload = outbox->enqueue(bundle, key, location.accountFingerprint).value();
        EXPECT_EQ(outbox->publishPending(location).value(), 1);
        return location.inbox / HandoffEnvelope::fileName(upload.captureID);
    }
    // Drops the extension and parses the rest, so it works only for paths whose stem is a capture
    // id.
    UUID idOf(const fs::path& envelope) const { return *UUID::parse(envelope.stem().string()); }
    // Lists the work folders that receive uses while it opens an envelope. Tests expect none
    // afterwards, whether the call succeeded or failed.
    std::vector<std::string> working() const {
        std::vector<std::string> names;
        for (const std::string& name : test::namesIn(root / ".nolt-cloud-inbox")) {
            if (name.starts_with(".opening-")) names.push_back(name);
        }
        return names;
    }
};

TEST_F(CloudReceiver, ACompleteEnvelopeIsOfferedOnceThenAcknowledgedWithAVerifiedReceipt) {
    const fs::path envelope = sendCapture();
    const UUID id = idOf(envelope);
    EXPECT_EQ(receiver->incoming(location).value(), std::vector<fs::path>{envelope});
    // The outer value is for errors and the inner one is optional. An empty inner value means that
    // the capture was already imported and there is nothing new to hand over.
    const CloudReceivedCapture received = receiver->receive(envelope, location, {key}).value().value();
    EXPECT_EQ(received.capture.directory(),
              root / ".nolt-cloud-inbox" / "captures" / "ready" / (id.text() + ".noltcapture"));
    EXPECT_TRUE(received.capture.validate());
    EXPECT_EQ(received.accountFingerprint, location.accountFingerprint);
    EXPECT_EQ(working(), std::vector<std::string>{});
    ASSERT_EQ(receiver->readyCaptures()->size(), 1u);
    // A second pass before the import finds it already ready.
    EXPECT_TRUE(receiver->receive(envelope, location, {key}).value());

    // Acknowledging comes after the import, because it drops the ready capture and the envelope.
    // From then on the receipt is what tells the sender that the capture arrived.
    ASSERT_TRUE(receiver->acknowledge(id, meeting, location, {key}));
    EXPECT_EQ(receiver->readyCaptures()->size(), 0u);
    EXPECT_FALSE(fs::exists(envelope));
    // This check also deletes the receipt file from the inbox, which is why the second
    // acknowledgement below finds it missing.
    const CloudReceiptCheck check = outbox->checkReceipts(location, {key}).value();
    EXPECT_EQ(check.delivered, std::set<UUID>{id});
    EXPECT_EQ(check.issues, std::vector<std::string>{});

    // Acknowledging again keeps the first meeting and publishes the missing receipt once more.
    ASSERT_TRUE(receiver->acknowledge(id, UUID::random(), location, {key}));
    EXPECT_TRUE(fs::exists(location.inbox / HandoffEnvelope::ackFileName(id)));
    EXPECT_EQ(receiver->retryAcknowledgments(location, {key}).value(), std::vector<std::string>{});
}

TEST_F(CloudReceiver, AnEnvelopeStillArrivingOrGoneWaitsAsDownloading) {
    const fs::path envelope = sendCapture();
    const std::string whole = test::readFile(envelope);
    // A sync tool writing in place: the header, then only part of the body; then only the start.
    for (const std::size_t size : {whole.size() - 1, whole.size() / 2, std::size_t{3}, std::size_t{40}}) {
        SCOPED_TRACE(size);
        test::writeFile(envelope, whole.substr(0, size));
        EXPECT_EQ(receiver->receive(envelope, location, {key}).error(), HandoffError(CloudHandoffError::downloading));
    }
    // Listed, then taken away before it was read.
    fs::remove(envelope);
    EXPECT_EQ(receiver->receive(envelope, location, {key}).error(), HandoffError(CloudHandoffError::downloading));
    // Five failed attempts leave only the captures folder, so repeated polling of a slow download
    // does not pile up work folders.
    EXPECT_EQ(test::namesIn(root / ".nolt-cloud-inbox"), (std::vector<std::string>{"captures"}));
    // The earlier attempts leave no mark against the envelope: once all the bytes are there, it is
    // received as usual.
    test::writeFile(envelope, whole);
    EXPECT_TRUE(receiver->receive(envelope, location, {key}).value());
}

TEST_F(CloudReceiver, DamagedOrForeignEnvelopesChangeNothing) {
    const fs::path envelope = sendCapture();
    const UUID id = idOf(envelope);
    const std::string whole = test::readFile(envelope);
    std::string flipped = whole;
    // Flipping one bit near the end keeps the length intact, so the envelope counts as complete
    // and the failure has to come from authentication.
    flipped[flipped.size() - 20] ^= 1;
    test::writeFile(envelope, flipped);
    EXPECT_EQ(receiver->receive(envelope, location, {key}).error(), HandoffError(HandoffEnvelopeError::tampered()));
    // The damaged envelope is still in place, yet without a key the answer is keyMissing, since
    // damage can't be judged before the key is found.
    EXPECT_EQ(receiver->receive(envelope, location, {}).error(), HandoffError(CloudHandoffError::keyMissing));
    // With the same id but other bytes, the key is found and then fails. This is reported as
    // wrongKey, apart from tampered.
    const CloudHandoffKey stranger{key.id, HandoffKey::generate()};
    test::writeFile(envelope, whole);
    EXPECT_EQ(receiver->receive(envelope, location, {stranger}).error(),
              HandoffError(HandoffEnvelopeError::wrongKey()));
    // Under another capture's name, outside the inbox, or not an envelope's name.
    const fs::path misnamed = location.inbox / HandoffEnvelope::fileName(UUID::random());
    test::writeFile(misnamed, whole);
    EXPECT_EQ(receiver->receive(misnamed, location, {key}).error(), HandoffError(CloudHandoffError::conflict));
    // The name and bytes are right this time and only the folder is wrong: receive accepts paths
    // in the location's inbox alone.
    test::writeFile(root / HandoffEnvelope::fileName(id), whole);
    EXPECT_EQ(receiver->receive(root / HandoffEnvelope::fileName(id), location, {key}).error(),
              HandoffError(CloudHandoffError::conflict));
    EXPECT_EQ(test::namesIn(root / ".nolt-cloud-inbox"), (std::vector<std::string>{"captures"}));
    EXPECT_EQ(receiver->readyCaptures()->size(), 0u);

    // Received, then replaced by another envelope for the same capture before its import.
    ASSERT_TRUE(receiver->receive(envelope, location, {key}).value());
    // Sealing the same plaintext again with the same id and key gives a different envelope. The
    // conflict shows that a ready capture is tied to the envelope it came from, and not just to
    // its id and content.
    const std::string other =
        HandoffEnvelope::seal(HandoffEnvelope::open(whole, key.key)->plaintext, id, key.key, key.id).value();
    test::writeFile(envelope, other);
    EXPECT_EQ(receiver->receive(envelope, location, {key}).error(), HandoffError(CloudHandoffError::conflict));
    EXPECT_EQ(working(), std::vector<std::string>{});
}

TEST_F(CloudReceiver, ADuplicateEnvelopeAfterTheImportOnlyCompletesItsAcknowledgement) {
    const fs::path envelope = sendCapture(0);
    const UUID id = idOf(envelope);
    const std::string whole = test::readFile(envelope);
    ASSERT_TRUE(receiver->receive(envelope, location, {key}).value());
    ASSERT_TRUE(receiver->acknowledge(id, meeting, location, {key}));
    // The envelope's deletion did not reach the other device, and the receipt went missing.
    test::writeFile(envelope, whole);
    fs::remove(location.inbox / HandoffEnvelope::ackFileName(id));
    // An empty result keeps the caller from importing the capture twice. The same call finishes
    // what was left over by deleting the envelope and writing the receipt again.
    EXPECT_EQ(receiver->receive(envelope, location, {key}).value(), std::nullopt);
    EXPECT_FALSE(fs::exists(envelope));
    EXPECT_TRUE(fs::exists(location.inbox / HandoffEnvelope::ackFileName(id)));
    EXPECT_EQ(receiver->readyCaptures()->size(), 0u);
}

TEST_F(CloudReceiver, AnotherFolderOrIdentityIsAnotherAccount) {
    const fs::path envelope = sendCapture();
    const UUID id = idOf(envelope);
    ASSERT_TRUE(receiver->receive(envelope, location, {key}).value());
    // The directory is the same, so the inbox paths are equal and only the fingerprint tells the
    // two accounts apart.
    const CloudHandoffLocation replaced = CloudHandoffLocation::make(root / "Sync", std::string(64, 'b'));
    EXPECT_EQ(receiver->acknowledge(id, meeting, replaced, {key}).error(),
              HandoffError(CloudHandoffError::accountChanged));
    EXPECT_EQ(receiver->receive(envelope, replaced, {key}).error(), HandoffError(CloudHandoffError::conflict));
    EXPECT_EQ(receiver->acknowledge(id, meeting, location, {}).error(), HandoffError(CloudHandoffError::keyMissing));
    // None of the refused calls removed the envelope or the ready capture, so acknowledging with
    // the right account and key still works.
    EXPECT_TRUE(fs::exists(envelope));
    EXPECT_EQ(receiver->readyCaptures()->size(), 1u);
    ASSERT_TRUE(receiver->acknowledge(id, meeting, location, {key}));
}

TEST_F(CloudReceiver, RequestsAreAnsweredAfterTheImportAndOldReceiptsGo) {
    const fs::path envelope = sendCapture(0);
    const UUID id = idOf(envelope);
    ASSERT_TRUE(receiver->receive(envelope, location, {key}).value());
    // Taking the envelope away makes the outbox ask for a receipt on its next pass. That pass
    // returns 0 because a request is not counted as a published envelope.
    fs::remove(envelope);
    ASSERT_EQ(outbox->publishPending(location).value(), 0);
    const fs::path request = location.inbox / HandoffEnvelope::receiptRequestFileName(id);
    ASSERT_TRUE(fs::exists(request));
    // Received but not acknowledged: the request waits.
    EXPECT_EQ(receiver->answerReceiptRequests(location, {key}), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(request));
    ASSERT_TRUE(receiver->acknowledge(id, meeting, location, {key}));
    const fs::path ack = location.inbox / HandoffEnvelope::ackFileName(id);
    // Removes the receipt that acknowledge just wrote, so the one found below can only come from
    // answering the request.
    fs::remove(ack);
    EXPECT_EQ(receiver->answerReceiptRequests(location, {key}), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(request));
    EXPECT_TRUE(fs::exists(ack));
    // A request naming another envelope is deleted unanswered.
    test::writeFile(request, CloudReceiptRequest::make(id, key.id, std::string(64, '0'), clock.time).encoded().value());
    fs::remove(ack);
    EXPECT_EQ(receiver->answerReceiptRequests(location, {key}), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(request));
    EXPECT_FALSE(fs::exists(ack));

    // The receipt was deleted above, so acknowledging again puts one back for the retention check.
    ASSERT_TRUE(receiver->acknowledge(id, meeting, location, {key}));
    constexpr double kModified = 1'780'000'000;
    ASSERT_TRUE(files.setModified(ack, kModified));
    // A receipt whose age equals receiptRetention exactly is kept, and one second more removes it.
    // The current time is passed in, so the file's modification time has to be set to match.
    EXPECT_EQ(receiver->removeStaleReceipts(location, kModified + CloudCaptureReceiver::receiptRetention).value(), 0);
    EXPECT_EQ(receiver->removeStaleReceipts(location, kModified + CloudCaptureReceiver::receiptRetention + 1).value(),
              1);
    EXPECT_FALSE(fs::exists(ack));
}

}  // namespace
}  // namespace nolt
