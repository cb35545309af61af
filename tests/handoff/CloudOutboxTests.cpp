/*
 * Runs a capture outbox against a temporary directory through its three steps: sealing a bundle
 * into its own folder, publishing the envelope to a synced inbox, and settling it with a receipt.
 * The fixture plays the receiving computer by deleting inbox files and writing receipts by hand.
 * State lives in the outbox folder and the inbox, so the tests steer the outbox by changing files
 * between calls. Enqueue comes first, since publishing and receipt checks work on the stored
 * uploads.
 */
#include "handoff/CloudCaptureOutbox.h"

#include "HandoffFixtures.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include "core/base/SHA256.h"
#include "handoff/CloudHandoff.h"
#include "handoff/LocalCaptureManifest.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Has 64 characters, the length of a hex SHA-256 digest, which is the form a resolved location's
// fingerprint takes.
const std::string kAccount(64, 'a');

// Members are initialised in the order they are declared, so root, files and clock have to stay
// above the location, outbox and bundle built from them. Tests move clock.time after the outbox is
// made and rely on the outbox seeing the new time.
class CloudOutbox : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    test::FixedClock clock{test::kStart + 7200};
    CloudHandoffKey key{UUID::random(), HandoffKey::generate()};
    CloudHandoffLocation location = CloudHandoffLocation::make(root / "Sync", kAccount);
    std::unique_ptr<CloudCaptureOutbox> outbox = CloudCaptureOutbox::make(files, root / "outbox", clock).value();
    CaptureBundle bundle = test::recordBundle(files, root / "captures", 2, 1);
    UUID id = *bundle.captureId();

    fs::path inInbox(const std::string& name) const { return location.inbox / name; }
    fs::path envelopeCopy() const { return root / "outbox" / id.text() / HandoffEnvelope::fileName(id); }

    // The receipt this computer writes once it imported the capture.
    void acknowledge(const CloudCaptureUpload& upload, const CloudHandoffKey& with) {
        // The digests come from the upload passed in and the code from the key passed in. A test
        // can therefore make a well-formed receipt that must be refused by altering either one.
        const CloudHandoffReceipt receipt =
            CloudHandoffReceipt::make(id, with, upload.envelopeSHA256, upload.contentSHA256, clock.time).value();
        fs::create_directories(location.inbox);
        test::writeFile(inInbox(HandoffEnvelope::ackFileName(id)), receipt.encoded().value());
    }
};

TEST_F(CloudOutbox, SealsACopyOnceAndLeavesTheRecordersBundleAlone) {
    const std::string sidecarBefore = test::readFile(bundle.sidecarURL());
    const CloudCaptureUpload upload = outbox->enqueue(bundle, key, kAccount).value();
    EXPECT_EQ(upload.captureID, id);
    EXPECT_EQ(upload.keyID, key.id);
    EXPECT_EQ(upload.queuedAt, clock.time);
    EXPECT_EQ(test::readFile(bundle.sidecarURL()), sidecarBefore);
    // The folder named by the capture id is the only entry, so no preparation folder stays behind
    // after a successful enqueue.
    EXPECT_EQ(test::namesIn(root / "outbox"), std::vector<std::string>{id.text()});
    const std::string envelope = test::readFile(envelopeCopy());
    EXPECT_EQ(SHA256::hexDigest(envelope), upload.envelopeSHA256);

    // The sealed archive is the bundle with its sidecar stamped as sent through the cloud.
    test::writeFile(root / "opened.zip", HandoffEnvelope::open(envelope, key.key)->plaintext);
    const CaptureBundle opened = CaptureBundle::unzip(root / "opened.zip", root / "opened", files).value();
    const CaptureSidecar sidecar = opened.readSidecar().value();
    ASSERT_TRUE(sidecar.handoff);
    EXPECT_EQ(sidecar.handoff->path, CaptureSidecar::HandoffPath::icloud);
    EXPECT_EQ(sidecar.handoff->sentAt, clock.time);
    // The digest is computed here from the unpacked copy, so the value stored with the upload is
    // one that a receiver can work out from what it opens.
    EXPECT_EQ(LocalCaptureManifest::make(opened)->contentDigest().value(), upload.contentSHA256);

    // A minute later the same bundle returns the first record, with its old queuedAt, and the
    // envelope keeps its bytes. Sealing again would give another envelope digest, and a receipt
    // for the envelope already sent would no longer match.
    clock.time = clock.time + 60;
    EXPECT_EQ(outbox->enqueue(bundle, key, kAccount).value(), upload);
    EXPECT_EQ(test::readFile(envelopeCopy()), envelope);
    // An upload stays bound to the account it was queued for, so the same capture cannot be queued
    // again for a second one.
    EXPECT_EQ(outbox->enqueue(bundle, key, std::string(64, 'b')).error(),
              HandoffError(CloudHandoffError::accountChanged));
    // Once the recorder's audio differs from what was sealed, enqueue reports a conflict instead
    // of returning the old upload as if it covered the new content. The stored upload survives
    // both refusals.
    test::writeFile(bundle.segmentsDirectory() / "0001.aac", std::string(2'000, 'z'));
    EXPECT_EQ(outbox->enqueue(bundle, key, kAccount).error(), HandoffError(CloudHandoffError::conflict));
    EXPECT_EQ(outbox->uploads().value(), std::vector<CloudCaptureUpload>{upload});
}

TEST_F(CloudOutbox, OnlyUUIDFoldersWithARecordAreUploads) {
    // The first folder has the right extension but no UUID as its name. The second, below, has a
    // valid UUID but the wrong extension. Both are refused before anything is created in the
    // outbox.
    fs::create_directories(root / "elsewhere" / "notes.noltcapture");
    EXPECT_EQ(outbox->enqueue(CaptureBundle(root / "elsewhere" / "notes.noltcapture", files), key, kAccount).error(),
              HandoffError(LocalHandoffError::invalidMessage));
    fs::create_directories(root / "elsewhere" / (id.text() + ".bundle"));
    EXPECT_EQ(
        outbox->enqueue(CaptureBundle(root / "elsewhere" / (id.text() + ".bundle"), files), key, kAccount).error(),
        HandoffError(LocalHandoffError::invalidMessage));
    EXPECT_EQ(test::namesIn(root / "outbox"), std::vector<std::string>{});

    const CaptureBundle second = test::recordBundle(files, root / "captures", 1, 0);
    // The second bundle is queued at +10 seconds and the first at +5, so the order of the calls is
    // the reverse of the order of the times. The list must follow queuedAt.
    clock.time = clock.time + 10;
    const CloudCaptureUpload later = outbox->enqueue(second, key, kAccount).value();
    clock.time = clock.time - 5;
    const CloudCaptureUpload earlier = outbox->enqueue(bundle, key, kAccount).value();
    // Three entries that must be skipped without an error: a leftover preparation folder, a UUID
    // folder with no record in it, and a plain file with a UUID for its name.
    fs::create_directories(root / "outbox" / ".preparing-left-over");
    fs::create_directories(root / "outbox" / UUID::random().text());
    test::writeFile(root / "outbox" / UUID::random().text(), "a file");
    EXPECT_EQ(outbox->uploads().value(), (std::vector<CloudCaptureUpload>{earlier, later}));
}

TEST_F(CloudOutbox, PublishesAsksForAReceiptAndSendsAgainWhenTheRequestGoesUnanswered) {
    const CloudCaptureUpload upload = outbox->enqueue(bundle, key, kAccount).value();
    EXPECT_EQ(outbox->publishPending(location).value(), 1);
    const fs::path envelope = inInbox(HandoffEnvelope::fileName(id));
    EXPECT_EQ(test::readFile(envelope), test::readFile(envelopeCopy()));
    // The envelope is still in the inbox, so a second pass has nothing to send. The result counts
    // envelopes written in this pass, not uploads waiting.
    EXPECT_EQ(outbox->publishPending(location).value(), 0);

    // This computer took the envelope: one request, then nothing while it waits.
    fs::remove(envelope);
    // Writing a receipt request does not count as publishing, so the result is 0 although a file
    // appears in the inbox.
    EXPECT_EQ(outbox->publishPending(location).value(), 0);
    const fs::path request = inInbox(HandoffEnvelope::receiptRequestFileName(id));
    const CloudReceiptRequest asked = CloudReceiptRequest::decode(test::readFile(request)).value();
    EXPECT_EQ(asked, CloudReceiptRequest::make(id, key.id, upload.envelopeSHA256, clock.time));
    EXPECT_EQ(outbox->publishPending(location).value(), 0);
    EXPECT_EQ(test::namesIn(location.inbox), std::vector<std::string>{HandoffEnvelope::receiptRequestFileName(id)});

    // The request was deleted unanswered: the envelope goes again.
    fs::remove(request);
    EXPECT_EQ(outbox->publishPending(location).value(), 1);
    EXPECT_TRUE(fs::exists(envelope));
    // Sending again clears the request time. If the envelope vanishes once more, the outbox starts
    // by asking for a receipt rather than sending straight away.
    EXPECT_EQ(outbox->uploads()->front().receiptRequestedAt, std::nullopt);

    // Another account's folder sees nothing of it.
    const CloudHandoffLocation other = CloudHandoffLocation::make(root / "Other", std::string(64, 'b'));
    EXPECT_EQ(outbox->publishPending(other).value(), 0);
    EXPECT_FALSE(fs::exists(other.inbox));

    // The outbox is put back to the state where its envelope has been taken. Removing a request
    // that is not there is harmless, as fs::remove just returns false.
    fs::remove(envelope);
    fs::remove(inInbox(HandoffEnvelope::receiptRequestFileName(id)));
    test::writeFile(envelopeCopy(), "altered");
    (void)outbox->publishPending(location);  // asks again
    // With the request gone unanswered, the next pass has to send the stored copy. Its bytes no
    // longer match the recorded digest, so the pass fails and nothing reaches the inbox.
    fs::remove(inInbox(HandoffEnvelope::receiptRequestFileName(id)));
    EXPECT_EQ(outbox->publishPending(location).error(), HandoffError(CloudHandoffError::conflict));
    EXPECT_FALSE(fs::exists(envelope));
}

TEST_F(CloudOutbox, OnlyAVerifiedReceiptForTheEnvelopeDeliversTheCapture) {
    const CloudCaptureUpload upload = outbox->enqueue(bundle, key, kAccount).value();
    ASSERT_EQ(outbox->publishPending(location).value(), 1);
    // An envelope with no receipt yet is the normal waiting state and not an issue.
    EXPECT_EQ(outbox->checkReceipts(location, {key}).value().issues, std::vector<std::string>{});

    const fs::path ack = inInbox(HandoffEnvelope::ackFileName(id));
    acknowledge(upload, key);
    EXPECT_EQ(outbox->checkReceipts(location, {}).value().issues,
              std::vector<std::string>{message(CloudHandoffError::keyMissing)});
    // The stranger has the same key id but other key bytes. The key is found by its id, and the
    // refusal has to come from the authentication code.
    const CloudHandoffKey stranger{key.id, HandoffKey::generate()};
    acknowledge(upload, stranger);
    EXPECT_EQ(outbox->checkReceipts(location, {key}).value().issues,
              std::vector<std::string>{message(CloudHandoffError::invalidReceipt)});
    // This receipt is authenticated with the right key but names another envelope, so a valid code
    // alone must not deliver the capture.
    CloudCaptureUpload otherEnvelope = upload;
    otherEnvelope.envelopeSHA256 = std::string(64, '0');
    acknowledge(otherEnvelope, key);
    EXPECT_EQ(outbox->checkReceipts(location, {key}).value().issues,
              std::vector<std::string>{message(CloudHandoffError::invalidReceipt)});
    // Refused receipts stay in the inbox and leave the upload unmarked, so a later check can still
    // succeed.
    EXPECT_TRUE(fs::exists(ack));
    EXPECT_EQ(outbox->uploads()->front().receipt, std::nullopt);
    // Another account's check does not look at it.
    EXPECT_EQ(outbox->checkReceipts(CloudHandoffLocation::make(root / "Sync", std::string(64, 'b')), {key})->issues,
              std::vector<std::string>{});

    acknowledge(upload, key);
    CloudReceiptCheck check = outbox->checkReceipts(location, {key}).value();
    EXPECT_EQ(check.delivered, std::set<UUID>{id});
    EXPECT_EQ(check.issues, std::vector<std::string>{});
    // Delivery removes the receipt file and the sealed copy but keeps the upload's record, which
    // now holds the receipt.
    EXPECT_FALSE(fs::exists(ack));
    EXPECT_FALSE(fs::exists(envelopeCopy()));
    ASSERT_TRUE(outbox->uploads()->front().receipt);
    // Reported again from the stored receipt, the inbox no longer involved.
    fs::remove_all(location.inbox);
    EXPECT_EQ(outbox->checkReceipts(location, {key})->delivered, std::set<UUID>{id});
    // The envelope is missing from the inbox, which would otherwise lead to a request or another
    // send. The stored receipt ends that cycle.
    EXPECT_EQ(outbox->publishPending(location).value(), 0);
}

}  // namespace
}  // namespace nolt
