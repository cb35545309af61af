/*
 * Checks an outbox that offers recorded captures to a computer and remembers which ones arrived.
 * snapshot() stamps a bundle's sidecar and stores a manifest in a folder named by the capture ID,
 * acknowledge() holds a receipt against that manifest and stores it beside it, and
 * deliveredCaptureIDs() derives its answer from the stored receipts. The state lives on disk, so
 * the tests read and damage the files directly and reopen the outbox to act out a restart. The
 * last test repeats the whole sequence with file operations failing from successive calls on.
 */
#include "handoff/LocalCaptureOutbox.h"

#include "core/base/SHA256.h"
#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include <iostream>

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Held as a HandoffError, not the bare enumerator, so it compares directly with error(), which can
// also carry other kinds such as WatchTransferError.
const HandoffError kOutboxInvalid = LocalHandoffError::invalidMessage;

class LocalCaptureOutboxTest : public ::testing::Test {
protected:
    // A second call opens the same folder again and so stands for a restart: what the new outbox
    // knows has to come from disk.
    std::unique_ptr<LocalCaptureOutbox> openOutbox(FileSystem& through) {
        auto outbox = LocalCaptureOutbox::open(root / "outbox", through, clock);
        EXPECT_TRUE(outbox) << handoffMessage(outbox.error());
        return std::move(*outbox);
    }
    // The receipt a computer issues for this manifest.
    static LocalCaptureReceipt receiptFor(const LocalCaptureManifest& manifest) {
        // kStart + 7200 lies after the fixture clock's kStart + 4000, so the receipt's time cannot
        // be mistaken for the hand-off time in the sidecar.
        return LocalCaptureReceipt::make(manifest.captureID, *manifest.digest(), test::kStart + 7200);
    }
    fs::path folderOf(const UUID& id) const { return root / "outbox" / id.text(); }

    test::TemporaryDirectory root;
    PosixFileSystem files;
    test::FixedClock clock{test::kStart + 4000};
};

TEST_F(LocalCaptureOutboxTest, TheFirstSnapshotStampsTheSidecarAndFreezesTheManifest) {
    const CaptureBundle bundle = test::recordBundle(files, root.path(), 2, 1);
    auto outbox = openOutbox(files);
    const LocalCaptureManifest first = *outbox->snapshot(bundle);
    const CaptureSidecar stamped = *bundle.readSidecar();
    ASSERT_TRUE(stamped.handoff);
    EXPECT_EQ(*stamped.handoff,
              (CaptureSidecar::HandoffRecord{CaptureSidecar::HandoffPath::local, clock.time, std::nullopt}));
    // The manifest carries the sidecar's encoded text, so the stamp has to come before the
    // manifest is built. The other order would freeze a sidecar without its hand-off record.
    EXPECT_EQ(first.sidecar, *stamped.encoded());
    const std::string stored = test::readFile(folderOf(first.captureID) / "manifest.json");
    EXPECT_EQ(stored, *first.encoded());
    // Receipts are matched on this digest, which covers the stored bytes. Writing manifest.json
    // again in another form would leave receipts already issued without a match.
    EXPECT_EQ(*first.digest(), SHA256::hexDigest(stored));

    // Later changes to the bundle and a later clock reach neither the sidecar nor the manifest.
    const std::string sidecarBytes = test::readFile(bundle.sidecarURL());
    clock.time = clock.time + 600;
    test::writeFile(bundle.segmentsDirectory() / "0003.aac", "late audio");
    EXPECT_EQ(*outbox->snapshot(bundle), first);
    EXPECT_EQ(test::readFile(bundle.sidecarURL()), sidecarBytes);
    // The new outbox shares no memory with the first, so the equal answer shows that the frozen
    // manifest is read back from its folder.
    EXPECT_EQ(*openOutbox(files)->snapshot(bundle), first);
}

TEST_F(LocalCaptureOutboxTest, BundlesNotNamedByAUUIDAreRefused) {
    auto outbox = openOutbox(files);
    // Each name breaks one part of the rule: a stem that is no UUID, a UUID with the wrong
    // extension, and a UUID with no extension.
    for (const char* name :
         {"notes.noltcapture", "0B5E7C1A-1111-4222-8333-944455556666.zip", "0B5E7C1A-1111-4222-8333-944455556666"}) {
        // The folder exists, so the refusal comes from its name and not from a missing directory.
        fs::create_directories(root / name);
        EXPECT_EQ(outbox->snapshot(CaptureBundle(root / name, files)).error(), kOutboxInvalid) << name;
    }
    EXPECT_EQ(test::namesIn(root / "outbox"), std::vector<std::string>{});
}

TEST_F(LocalCaptureOutboxTest, OnlyAReceiptNamingExactlyTheManifestIsKept) {
    const CaptureBundle bundle = test::recordBundle(files, root.path(), 1, 0);
    auto outbox = openOutbox(files);
    const LocalCaptureManifest manifest = *outbox->snapshot(bundle);
    const LocalCaptureReceipt good = receiptFor(manifest);
    // The same hexadecimal value in other letters: digests are matched as exact text, not as
    // numbers.
    std::string upper = good.manifestSHA256;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    struct Case {
        const char* what;
        LocalCaptureReceipt receipt;
        HandoffError expected;
    };
    // The first three are refused against the stored manifest. The last names a capture that has
    // no folder here, so it fails with an error of another type.
    const Case cases[] = {
        {"upper-case digest", LocalCaptureReceipt::make(manifest.captureID, upper, test::kStart), kOutboxInvalid},
        {"another digest", LocalCaptureReceipt::make(manifest.captureID, std::string(64, '0'), test::kStart),
         kOutboxInvalid},
        {"schema version 2", LocalCaptureReceipt{2, manifest.captureID, good.manifestSHA256, test::kStart},
         kOutboxInvalid},
        {"a capture never offered", LocalCaptureReceipt::make(UUID::random(), good.manifestSHA256, test::kStart),
         WatchTransferError::invalidPacket},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outbox->acknowledge(c.receipt).error(), c.expected) << c.what;
        EXPECT_FALSE(fs::exists(folderOf(manifest.captureID) / "receipt.json")) << c.what;
    }
    // Refusing the unknown capture must not create a folder for it either.
    EXPECT_EQ(test::namesIn(root / "outbox"), std::vector<std::string>{manifest.captureID.text()});
    EXPECT_EQ(*outbox->deliveredCaptureIDs(), std::set<UUID>{});

    ASSERT_TRUE(outbox->acknowledge(good));
    EXPECT_EQ(*LocalCaptureReceipt::decode(test::readFile(folderOf(manifest.captureID) / "receipt.json")), good);
    // cases[1] is the all-zero digest for the right capture, so this line depends on the order of
    // the table.
    EXPECT_EQ(outbox->acknowledge(cases[1].receipt).error(), kOutboxInvalid);
    EXPECT_EQ(*LocalCaptureReceipt::decode(test::readFile(folderOf(manifest.captureID) / "receipt.json")), good)
        << "a refused receipt leaves the earlier one";
    EXPECT_EQ(*outbox->deliveredCaptureIDs(), std::set<UUID>{manifest.captureID});
}

TEST_F(LocalCaptureOutboxTest, DeliveredCapturesAreThoseWithAMatchingReceipt) {
    auto outbox = openOutbox(files);
    EXPECT_EQ(*outbox->deliveredCaptureIDs(), std::set<UUID>{});
    const LocalCaptureManifest delivered = *outbox->snapshot(test::recordBundle(files, root.path(), 1, 0));
    const LocalCaptureManifest pending = *outbox->snapshot(test::recordBundle(files, root.path(), 1, 0));
    ASSERT_TRUE(outbox->acknowledge(receiptFor(delivered)));
    // Neither folder name is a plain UUID, since the second starts with a dot. Both are passed
    // over, along with the receipt put into the first, and do not make the answer fail.
    fs::create_directories(root / "outbox" / "notes");
    fs::create_directories(root / "outbox" / ("." + UUID::random().text()));
    test::writeFile(root / "outbox" / "notes" / "receipt.json", "{}");
    EXPECT_EQ(*outbox->deliveredCaptureIDs(), std::set<UUID>{delivered.captureID});
    (void)pending;

    // A receipt that names another capture than its folder fails the whole answer.
    const LocalCaptureReceipt stray = LocalCaptureReceipt::make(pending.captureID, *pending.digest(), test::kStart);
    // The stray receipt is well formed and right for the pending capture; what is wrong is the
    // folder it lies in.
    test::writeFile(folderOf(delivered.captureID) / "receipt.json", *stray.encoded());
    EXPECT_EQ(outbox->deliveredCaptureIDs().error(), kOutboxInvalid);
    test::writeFile(folderOf(delivered.captureID) / "receipt.json", "{");
    EXPECT_FALSE(outbox->deliveredCaptureIDs());
}

// A power loss at every step that writes: the nth call of each kind and all after it fail, then
// whatever had not reached stable storage is lost. The outbox opened again must find the
// capture either not yet offered or offered with a manifest that matches its bundle, and a
// receipt either absent or whole; snapshot and acknowledge then finish the delivery.
TEST_F(LocalCaptureOutboxTest, ACrashAtEveryWriteStepLeavesTheOutboxWhole) {
    int crashes = 0;
    for (FileOperation operation :
         {FileOperation::open, FileOperation::write, FileOperation::sync, FileOperation::close, FileOperation::rename,
          FileOperation::createFolder, FileOperation::syncFolder}) {
        // n grows until a run gets through without a failure. If the sequence made three renames,
        // n = 1, 2 and 3 would crash and n = 4 would complete and end the loop for that operation.
        for (int n = 1;; ++n) {
            test::TemporaryDirectory run;
            // Recorded through the plain file system, so the recording's own calls do not count
            // towards n. The second bundle object covers the same folder through the faulty one,
            // which puts the sidecar stamp under test as well.
            const CaptureBundle made = test::recordBundle(files, run.path(), 2, 1);
            FaultInjectingFileSystem faulty(files);
            const CaptureBundle bundle(made.directory(), faulty);
            const fs::path outboxRoot = run / "outbox";
            faulty.failFrom(operation, n);
            bool failed = false;
            if (auto outbox = LocalCaptureOutbox::open(outboxRoot, faulty, clock); !outbox) {
                failed = true;
            } else if (auto manifest = (*outbox)->snapshot(bundle); !manifest) {
                failed = true;
            } else {
                failed = !(*outbox)->acknowledge(receiptFor(*manifest));
            }
            if (!failed) break;
            ++crashes;
            ASSERT_TRUE(faulty.dropUnsyncedData());
            faulty.clearFaults();
            const std::string where = "crash at call " + std::to_string(n) + " of " + std::to_string(int(operation));

            auto reopened = LocalCaptureOutbox::open(outboxRoot, files, clock);
            ASSERT_TRUE(reopened) << where << ": " << handoffMessage(reopened.error());
            // Just readability is required here: depending on n, the receipt may or may not have
            // reached the disk.
            auto delivered = (*reopened)->deliveredCaptureIDs();
            ASSERT_TRUE(delivered) << where << ": " << handoffMessage(delivered.error());
            const CaptureBundle afterwards(made.directory(), files);
            ASSERT_TRUE(afterwards.readSidecar()) << where;
            auto manifest = (*reopened)->snapshot(afterwards);
            ASSERT_TRUE(manifest) << where << ": " << handoffMessage(manifest.error());
            // Built afresh from the bundle as it is now. A manifest frozen with a sidecar that was
            // then lost would differ from it.
            auto fromBundle = LocalCaptureManifest::make(afterwards);
            ASSERT_TRUE(fromBundle) << where;
            EXPECT_EQ(*manifest, *fromBundle) << where << ": the frozen manifest is the bundle's";
            // The crash may have come after the receipt was stored, so acknowledging a second time
            // has to succeed as well.
            ASSERT_TRUE((*reopened)->acknowledge(receiptFor(*manifest))) << where;
            EXPECT_EQ(*(*reopened)->deliveredCaptureIDs(), std::set<UUID>{manifest->captureID}) << where;
        }
    }
    // Guards against faults that never fire: the loops would then stop at n = 1 and pass without
    // testing anything.
    EXPECT_GT(crashes, 20);
    std::cout << "crash points: " << crashes << "\n";
}

}  // namespace
}  // namespace nolt
