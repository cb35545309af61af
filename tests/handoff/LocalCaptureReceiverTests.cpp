/*
 * Checks the computer's side of a capture delivery. begin() takes a manifest and answers with the
 * file names still needed, receive() checks and stores one file, finish() moves the complete
 * bundle from the partial folder to the ready folder and gives a receipt, and markImported() takes
 * it off the ready list. Progress is kept in a state.json for each capture, so a new receiver over
 * the same root can carry on where another stopped. The tests feed it from a bundle recorded in a
 * separate folder, then cover resumption, refusals, a full volume and crashes at successive file
 * operations.
 */
#include "handoff/LocalCaptureReceiver.h"

#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include <map>

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// A recorder's finished bundle, its manifest, and every file's bytes by name.
struct Delivery {
    LocalCaptureManifest manifest;
    // Keyed by bare file name, so segments and photos share one key space and their names must not
    // collide.
    std::map<std::string, std::string> bytes;
    // In manifest order, which is also the order in which begin() lists what it needs; the tests
    // index into it.
    std::vector<std::string> names;
};

// Manifest and bytes are taken from the same bundle, so sizes and digests agree unless a test
// alters one of them on purpose.
Delivery deliveryOf(FileSystem& files, const fs::path& folder, int segments, int photos) {
    const CaptureBundle bundle = test::recordBundle(files, folder, segments, photos);
    Delivery delivery{LocalCaptureManifest::make(bundle).value(), {}, {}};
    for (const WatchTransferFile& file : delivery.manifest.transferFiles()) {
        const fs::path sub =
            file.kind == WatchTransferFile::Kind::photo ? bundle.photosDirectory() : bundle.segmentsDirectory();
        delivery.bytes[file.name] = test::readFile(sub / file.name);
        delivery.names.push_back(file.name);
    }
    return delivery;
}

// E is deduced from the expected value, so a test names just the enumerator. Success gives false,
// and so does an error of another type, because get_if then returns null.
template <class E, class T>
bool failsWith(const std::expected<T, HandoffError>& result, E expected) {
    if (result) return false;
    const E* error = std::get_if<E>(&result.error());
    return error != nullptr && *error == expected;
}

class LocalCaptureReceiverTest : public ::testing::Test {
protected:
    std::unique_ptr<LocalCaptureReceiver> receiverOver(FileSystem& over) {
        auto made = LocalCaptureReceiver::make(over, root.path() / "inbox", clock);
        EXPECT_TRUE(made) << handoffMessage(made.error());
        return std::move(made.value());
    }
    // Holds state.json and, until finish() moves it, the bundle folder.
    fs::path partial(const UUID& id) const { return root.path() / "inbox" / "partial" / id.text(); }
    fs::path ready(const UUID& id) const { return root.path() / "inbox" / "ready" / CaptureBundle::directoryName(id); }

    test::TemporaryDirectory root;
    // Apart from root, so nothing the receiver stores can be a file the recorder already had
    // there.
    test::TemporaryDirectory recorder;
    PosixFileSystem files;
    test::FixedClock clock{test::kStart + 4000};
    // Members are initialized in the order they are declared: this one needs files and recorder
    // above it, and id below needs this one. Moving any of them would read an object before it is
    // built.
    Delivery delivery = deliveryOf(files, recorder.path(), 3, 2);
    const UUID id = delivery.manifest.captureID;
};

TEST_F(LocalCaptureReceiverTest, ReceivesAWholeCaptureAndPublishesItOnceWithItsReceipt) {
    auto receiver = receiverOver(files);
    // The folder given out is the ready one, so a reader of the inbox does not come across
    // half-received bundles.
    EXPECT_EQ(receiver->inbox(), root.path() / "inbox" / "ready");
    const auto names = receiver->begin(delivery.manifest);
    ASSERT_TRUE(names) << handoffMessage(names.error());
    // Three segments come first and then the two photos, at indexes 3 and 4, whose names are taken
    // from the recording.
    EXPECT_EQ(*names,
              (std::vector<std::string>{"0001.aac", "0002.aac", "0003.aac", delivery.names[3], delivery.names[4]}));
    EXPECT_TRUE(fs::is_regular_file(partial(id) / "state.json"));
    EXPECT_TRUE(fs::is_directory(partial(id) / CaptureBundle::directoryName(id) / "segments"));
    EXPECT_EQ(receiver->partialCaptureIDs(), std::vector<UUID>{id});
    EXPECT_TRUE(receiver->readyCaptureIDs().empty());

    for (const std::string& name : *names) {
        ASSERT_TRUE(receiver->receive(id, name, delivery.bytes[name])) << name;
    }
    // A repeat is checked against the stored copy and leaves one file.
    ASSERT_TRUE(receiver->receive(id, "0002.aac", delivery.bytes["0002.aac"]));
    const auto receipt = receiver->finish(id);
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    EXPECT_TRUE(receipt->belongsTo(delivery.manifest));
    EXPECT_EQ(receipt->receivedAt, clock.time);
    EXPECT_TRUE(CaptureBundle(ready(id), files).validate());
    EXPECT_EQ(test::readFile(ready(id) / "segments" / "0002.aac"), delivery.bytes["0002.aac"]);
    EXPECT_EQ(test::namesIn(ready(id) / "segments"), (std::vector<std::string>{"0001.aac", "0002.aac", "0003.aac"}));
    // A manifest rebuilt from the published folder equals the one sent, which covers the sidecar
    // and the file list as well as the audio.
    EXPECT_EQ(LocalCaptureManifest::make(CaptureBundle(ready(id), files)), delivery.manifest);
    EXPECT_TRUE(receiver->partialCaptureIDs().empty());
    EXPECT_EQ(receiver->readyCaptureIDs(), std::vector<UUID>{id});

    // Offered again (the recorder missed the ack): nothing to send, the first receipt.
    clock.time = clock.time + 60;
    EXPECT_EQ(receiver->begin(delivery.manifest), std::vector<std::string>());
    // The clock has moved by 60, so an equal receipt shows that receivedAt was stored at the first
    // finish and is not taken again.
    EXPECT_EQ(receiver->finish(id), receipt);
    // Publishing closes the capture to further files, even to one with the right bytes.
    EXPECT_TRUE(
        failsWith(receiver->receive(id, "0001.aac", delivery.bytes["0001.aac"]), LocalHandoffError::invalidMessage));

    const auto bundles = receiver->readyCaptures();
    ASSERT_TRUE(bundles);
    ASSERT_EQ(bundles->size(), 1u);
    EXPECT_EQ(bundles->front().directory(), ready(id));
    EXPECT_FALSE(receiver->isImported(id));
    const UUID meeting = UUID::random();
    ASSERT_TRUE(receiver->markImported(id, meeting));
    EXPECT_TRUE(receiver->isImported(id));
    // Importing takes the capture off both ready lists; the record that it was imported stays.
    EXPECT_TRUE(receiver->readyCaptures()->empty());
    EXPECT_TRUE(receiver->readyCaptureIDs().empty());
    // A new receiver over the same root reads the same record.
    EXPECT_TRUE(receiverOver(files)->isImported(id));
}

TEST_F(LocalCaptureReceiverTest, AResumedDeliveryAsksOnlyForWhatIsNotStoredAndChecksWhatIs) {
    auto receiver = receiverOver(files);
    ASSERT_TRUE(receiver->begin(delivery.manifest));
    ASSERT_TRUE(receiver->receive(id, "0001.aac", delivery.bytes["0001.aac"]));
    // Stored out of order, the first file and the last. What remains is indexes 1, 2 and 3, still
    // listed in manifest order.
    ASSERT_TRUE(receiver->receive(id, delivery.names[4], delivery.bytes[delivery.names[4]]));
    EXPECT_EQ(receiverOver(files)->begin(delivery.manifest),
              (std::vector<std::string>{"0002.aac", "0003.aac", delivery.names[3]}));
    // A stored file that changed is not taken on trust.
    test::writeFile(partial(id) / CaptureBundle::directoryName(id) / "segments" / "0001.aac", "changed");
    // begin() fails here and does not simply ask for the file again, so damage to a stored file is
    // reported and not quietly replaced.
    EXPECT_TRUE(failsWith(receiver->begin(delivery.manifest), LocalHandoffError::segmentUnverified));
}

TEST_F(LocalCaptureReceiverTest, RefusesWhatDoesNotBelongToTheDelivery) {
    auto receiver = receiverOver(files);
    // Before any begin there is no record: the disk's own refusal.
    EXPECT_TRUE(
        failsWith(receiver->receive(id, "0001.aac", delivery.bytes["0001.aac"]), WatchTransferError::invalidPacket));
    EXPECT_TRUE(failsWith(receiver->finish(id), WatchTransferError::invalidPacket));
    ASSERT_TRUE(receiver->begin(delivery.manifest));
    // The name is checked against the manifest, then the content against what the manifest says of
    // that name: an unknown name and wrong bytes give different errors.
    EXPECT_TRUE(failsWith(receiver->receive(id, "0009.aac", "x"), LocalHandoffError::invalidMessage));
    EXPECT_TRUE(failsWith(receiver->receive(id, "0001.aac", "not the segment"), LocalHandoffError::segmentUnverified));
    // A capture can be marked as imported once it is finished, not while files are outstanding.
    EXPECT_TRUE(failsWith(receiver->markImported(id, UUID::random()), LocalHandoffError::incomplete));
    // The wrong bytes sent before left nothing in the way: the right ones for the same name are
    // accepted.
    ASSERT_TRUE(receiver->receive(id, "0001.aac", delivery.bytes["0001.aac"]));
    // A missing file stops the finish before anything moves.
    EXPECT_TRUE(failsWith(receiver->finish(id), LocalHandoffError::segmentUnverified));
    EXPECT_FALSE(fs::exists(ready(id)));

    // The same capture ID with other markers. A manifest is fixed by the first begin(), so another
    // one under that ID is a conflict both now and after publication.
    LocalCaptureManifest other = delivery.manifest;
    other.markers = "[]";
    EXPECT_TRUE(failsWith(receiver->begin(other), LocalHandoffError::conflict));
    for (const std::string& name : delivery.names) ASSERT_TRUE(receiver->receive(id, name, delivery.bytes[name]));
    ASSERT_TRUE(receiver->finish(id));
    EXPECT_TRUE(failsWith(receiver->begin(other), LocalHandoffError::conflict));

    // A record changed behind the receiver's back is read again, not served from memory.
    test::writeFile(partial(id) / "state.json", "{\"schemaVersion\":1}");
    // finish() has already succeeded once, yet it fails now: the record stays under the partial
    // folder after publication and is parsed anew on this call.
    EXPECT_TRUE(std::holds_alternative<JSONError>(receiver->finish(id).error()));
    EXPECT_FALSE(receiver->isImported(id));
    // readyCaptures() can report the unreadable record as an error. readyCaptureIDs() returns a
    // plain list, so it leaves the capture out.
    EXPECT_FALSE(receiver->readyCaptures());
    EXPECT_TRUE(receiver->readyCaptureIDs().empty());
}

// Whether the volume fills while the file is written or before its temporary file exists, the
// person reads the recording's sentence, not a file error or the watch's.
TEST_F(LocalCaptureReceiverTest, AFullVolumeWhileStoringIsStorageFullAndLeavesNoTemporaryFile) {
    for (const FileOperation full : {FileOperation::write, FileOperation::open}) {
        SCOPED_TRACE(static_cast<int>(full));
        test::TemporaryDirectory scratch;
        FaultInjectingFileSystem faulty(files);
        auto receiver = LocalCaptureReceiver::make(faulty, scratch.path(), clock).value();
        ASSERT_TRUE(receiver->begin(delivery.manifest));
        // Armed after begin(), so the first matching call inside receive() is the one that fails.
        // Just that call fails, which lets the later begin() work normally.
        faulty.failNth(full, 1, ENOSPC);
        const auto stored = receiver->receive(id, "0001.aac", delivery.bytes["0001.aac"]);
        EXPECT_TRUE(failsWith(stored, LocalHandoffError::storageFull));
        EXPECT_EQ(handoffMessage(stored.error()), "There is not enough space to safely save this recording.");
        // The listing covers names of any kind, so a temporary file left behind would show up
        // here.
        EXPECT_TRUE(
            test::namesIn(scratch.path() / "partial" / id.text() / CaptureBundle::directoryName(id) / "segments")
                .empty());
        // Nothing was stored, so all five files are asked for again.
        EXPECT_EQ(receiver->begin(delivery.manifest)->size(), delivery.names.size());
    }
}

// A crash at every step: from the nth call of one kind of file operation on, every call fails;
// then what was not yet synced is lost, as at a power cut. A new receiver must then ask for
// exactly the files that are not on disk, and the delivery must finish with a valid bundle.
TEST_F(LocalCaptureReceiverTest, ACrashAtAnyStepResumesAskingForExactlyWhatIsNotOnDisk) {
    const std::vector<FileOperation> kinds = {
        FileOperation::open,   FileOperation::write,        FileOperation::sync,       FileOperation::close,
        FileOperation::rename, FileOperation::createFolder, FileOperation::syncFolder, FileOperation::status};
    int crashes = 0;
    for (const FileOperation kind : kinds) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(kind) << " from call " << n);
            test::TemporaryDirectory scratch;
            const fs::path inbox = scratch.path() / "inbox";
            bool completed = false;
            {
                FaultInjectingFileSystem faulty(files);
                auto made = LocalCaptureReceiver::make(faulty, inbox, clock);
                ASSERT_TRUE(made);
                auto& receiver = **made;
                // Armed after make(), so n counts calls made by the delivery alone and not those
                // that set up the inbox.
                faulty.failFrom(kind, n);
                // One complete delivery that stops at the first refusal, as a caller would. True
                // means that no failure reached it.
                auto run = [&]() -> bool {
                    auto names = receiver.begin(delivery.manifest);
                    if (!names) return false;
                    for (const std::string& name : *names) {
                        if (!receiver.receive(id, name, delivery.bytes[name])) return false;
                    }
                    return receiver.finish(id).has_value();
                };
                completed = run();
                faulty.clearFaults();
                ASSERT_TRUE(faulty.dropUnsyncedData());
            }
            // n has passed the last call of this kind, so there are no more crash points to try
            // for it.
            if (completed) break;
            ++crashes;

            auto again = LocalCaptureReceiver::make(files, inbox, clock);
            ASSERT_TRUE(again);
            auto& receiver = **again;
            const fs::path readyBundle = inbox / "ready" / CaptureBundle::directoryName(id);
            // The crash may have fallen on either side of the move to the ready folder, so the
            // disk decides where the files are looked for.
            const fs::path working = fs::exists(readyBundle)
                                         ? readyBundle
                                         : inbox / "partial" / id.text() / CaptureBundle::directoryName(id);
            // Worked out from the disk before begin() runs, in manifest order, so it can be
            // compared directly with the receiver's own answer.
            std::vector<std::string> absent;
            for (const WatchTransferFile& file : delivery.manifest.transferFiles()) {
                const char* sub = file.kind == WatchTransferFile::Kind::photo ? "photos" : "segments";
                if (!fs::exists(working / sub / file.name)) absent.push_back(file.name);
            }
            const auto names = receiver.begin(delivery.manifest);
            ASSERT_TRUE(names) << handoffMessage(names.error());
            EXPECT_EQ(*names, absent);
            // If the bundle was already published, the list is empty and finish() has just the
            // receipt to give.
            for (const std::string& name : *names) ASSERT_TRUE(receiver.receive(id, name, delivery.bytes[name]));
            const auto receipt = receiver.finish(id);
            ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
            EXPECT_TRUE(receipt->belongsTo(delivery.manifest));
            EXPECT_EQ(LocalCaptureManifest::make(CaptureBundle(readyBundle, files)), delivery.manifest);
        }
    }
    // Without a lower bound, faults that never fired would end each loop at n = 1 and the test
    // would pass having checked nothing.
    EXPECT_GT(crashes, 40);
}

}  // namespace
}  // namespace nolt
