/*
 * Makes manifests from recorded bundles and checks how they encode, which changes their two
 * digests notice and what validation refuses. The fixture records real files into a temporary
 * folder, and most tests then alter a copy of the resulting manifest. The receipt tests build on
 * the manifest's digest, which ties a receipt to one exact encoding.
 */
#include "handoff/LocalCaptureManifest.h"

#include "core/base/SHA256.h"
#include "handoff/CaptureMarker.h"

#include <gtest/gtest.h>

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

class LocalCaptureManifestTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure, value() throws and ends the test. The message is evaluated on failure alone, when
    // error() may be read.
    LocalCaptureManifest made(int segments, int photos) {
        const CaptureBundle bundle = test::recordBundle(files, root.path(), segments, photos);
        auto manifest = LocalCaptureManifest::make(bundle);
        EXPECT_TRUE(manifest) << handoffMessage(manifest.error());
        return manifest.value();
    }

    test::TemporaryDirectory root;
    PosixFileSystem files;
};

TEST_F(LocalCaptureManifestTest, DescribesEveryFileOfABundleAndReadsBackEqual) {
    const LocalCaptureManifest manifest = made(3, 2);
    // The version follows the content: 2 with photos, and 1 for the bundle without them further
    // down.
    EXPECT_EQ(manifest.schemaVersion, 2);
    ASSERT_EQ(manifest.segments.size(), 3u);
    EXPECT_EQ(manifest.segments[0].name, "0001.aac");
    EXPECT_EQ(manifest.segments[2].name, "0003.aac");
    ASSERT_TRUE(manifest.photos);
    EXPECT_EQ(manifest.photos->size(), 2u);
    // Three segments and two photos make 5, with the photos after the segments.
    EXPECT_EQ(manifest.transferFiles().size(), 5u);
    EXPECT_EQ(manifest.transferFiles().back(), manifest.photos->back());
    const std::string encoded = *manifest.encoded();
    EXPECT_EQ(LocalCaptureManifest::decode(encoded), manifest);
    // The digest covers the encoded text, so any change in encoding changes it and the receipts
    // that quote it.
    EXPECT_EQ(manifest.digest(), SHA256::hexDigest(encoded));
    // "photos" before "schemaVersion" fits members sorted by name.
    EXPECT_EQ(encoded.find("\"photos\"") < encoded.find("\"schemaVersion\""), true);

    const LocalCaptureManifest plain = made(1, 0);
    EXPECT_EQ(plain.schemaVersion, 1);
    EXPECT_FALSE(plain.photos);
    EXPECT_EQ(plain.encoded()->find("photos"), std::string::npos);
}

TEST_F(LocalCaptureManifestTest, TheContentDigestIgnoresListOrderAndTheHandoffRecordOnly) {
    const LocalCaptureManifest manifest = made(3, 2);
    LocalCaptureManifest reordered = manifest;
    // The segments now run 0003, 0002, 0001. Validation still accepts them and the content digest
    // stays the same, but digest() follows the written order and changes.
    std::swap(reordered.segments[0], reordered.segments[2]);
    std::swap((*reordered.photos)[0], (*reordered.photos)[1]);
    EXPECT_TRUE(reordered.validate());
    EXPECT_EQ(reordered.contentDigest(), manifest.contentDigest());
    EXPECT_NE(reordered.digest(), manifest.digest());

    CaptureSidecar sidecar = *CaptureSidecar::decode(manifest.sidecar);
    // Handing a capture over adds this record to its sidecar, so the content digest has to leave
    // it out for the same capture to compare equal afterwards.
    sidecar.handoff = CaptureSidecar::HandoffRecord{CaptureSidecar::HandoffPath::local, test::kStart, std::nullopt};
    LocalCaptureManifest travelled = manifest;
    travelled.sidecar = *sidecar.encoded();
    EXPECT_EQ(travelled.contentDigest(), manifest.contentDigest());

    LocalCaptureManifest marked = manifest;
    // Differs from the recorded marker in its time alone, 1.0 instead of 12.5, and that is enough
    // to change the content digest.
    marked.markers =
        *CaptureMarker::encode(std::vector<CaptureMarker>{{1.0, "Decision", CaptureMarker::Source::iphone}});
    EXPECT_NE(marked.contentDigest(), manifest.contentDigest());
}

TEST_F(LocalCaptureManifestTest, ValidationRefusesWhatDoesNotDescribeAFinishedCapture) {
    const LocalCaptureManifest good = made(3, 1);
    const HandoffError invalid = LocalHandoffError::invalidMessage;
    // Works on a fresh copy of the good manifest, so the changes do not add up and a refusal comes
    // from the one change made.
    auto changed = [&](auto change) {
        LocalCaptureManifest manifest = good;
        change(manifest);
        return manifest.validate();
    };
    EXPECT_EQ(changed([](auto& m) { m.schemaVersion = 3; }).error(), invalid);
    EXPECT_EQ(changed([](auto& m) { m.segments.clear(); }).error(), invalid);
    // The names become 0001, 0004, 0003, which leaves a gap at 0002; the next case repeats 0001
    // instead.
    EXPECT_EQ(changed([](auto& m) { m.segments[1].name = "0004.aac"; }).error(), invalid);
    EXPECT_EQ(changed([](auto& m) { m.segments[1].name = "0001.aac"; }).error(), invalid);
    // The sidecar inside the manifest still carries the old id, so the two disagree.
    EXPECT_EQ(changed([](auto& m) { m.captureID = UUID::random(); }).error(), invalid);
    EXPECT_EQ(changed([](auto& m) { (*m.photos)[0].byteCount += 1; }).error(), invalid);
    EXPECT_EQ(changed([](auto& m) { m.photos.reset(); }).error(), invalid);
    // A malformed digest is refused with WatchTransferError, unlike its neighbours, so callers can
    // meet either error type from validate().
    EXPECT_EQ(changed([](auto& m) { m.segments[0].sha256 = "ABC"; }).error(),
              HandoffError(WatchTransferError::invalidPacket));
    // The recorded capture lasts 3,600 seconds, so a marker at 1e9 lies far past its end.
    EXPECT_EQ(changed([](auto& m) {
                  m.markers =
                      *CaptureMarker::encode(std::vector<CaptureMarker>{{1e9, "Late", CaptureMarker::Source::iphone}});
              }).error(),
              invalid);
    // Without endedAt the capture counts as still running, and a manifest describes finished ones.
    EXPECT_EQ(changed([](auto& m) {
                  CaptureSidecar running = *CaptureSidecar::decode(m.sidecar);
                  running.endedAt.reset();
                  m.sidecar = *running.encoded();
              }).error(),
              invalid);
    // Just the refusal is checked here, not which error an empty sidecar object gives.
    EXPECT_FALSE(changed([](auto& m) { m.sidecar = "{}"; }));
}

TEST_F(LocalCaptureManifestTest, ABundleFolderNamedForAnotherCaptureIsRefused) {
    const CaptureBundle bundle = test::recordBundle(files, root.path(), 1, 0);
    const fs::path renamed = root.path() / CaptureBundle::directoryName(UUID::random());
    // The content stays intact and the sidecar keeps its id; the folder name alone disagrees, and
    // make() must notice.
    fs::rename(bundle.directory(), renamed);
    EXPECT_EQ(LocalCaptureManifest::make(CaptureBundle(renamed, files)).error(),
              HandoffError(LocalHandoffError::invalidMessage));
}

TEST_F(LocalCaptureManifestTest, AReceiptBelongsOnlyToTheExactManifest) {
    const LocalCaptureManifest manifest = made(2, 0);
    // The quarter second is exact in binary, so the receipt can be compared for equality after a
    // round trip.
    const LocalCaptureReceipt receipt =
        LocalCaptureReceipt::make(manifest.captureID, *manifest.digest(), Timestamp(800'000'000.25));
    EXPECT_TRUE(receipt.belongsTo(manifest));
    EXPECT_EQ(LocalCaptureReceipt::decode(*receipt.encoded()), receipt);
    LocalCaptureReceipt upper = receipt;
    // The digest is compared as text and written in lower case, so the same value in capitals does
    // not match.
    for (char& c : upper.manifestSHA256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(upper.belongsTo(manifest));
    LocalCaptureReceipt other = receipt;
    other.captureID = UUID::random();
    EXPECT_FALSE(other.belongsTo(manifest));
    LocalCaptureReceipt version2 = receipt;
    version2.schemaVersion = 2;
    EXPECT_FALSE(version2.belongsTo(manifest));
}

// Members are checked in the order schemaVersion, captureID, manifestSHA256, receivedAt. The first
// case also has a bad captureID, yet the missing version is what gets named. A null counts as
// missing.
TEST(LocalCaptureReceiptRecord, ARefusedReceiptNamesItsFirstWrongMember) {
    const std::string id = R"("captureID":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d")";
    const std::vector<std::pair<std::string, JSONError>> cases = {
        {R"({"captureID":"x","manifestSHA256":"d","receivedAt":1})",
         {.code = JSONError::Code::missing, .path = "schemaVersion"}},
        {R"({"schemaVersion":1,"captureID":"x","manifestSHA256":"d","receivedAt":1})",
         {.code = JSONError::Code::typeMismatch, .path = "captureID", .expected = "a UUID"}},
        {"{\"schemaVersion\":1," + id + R"(,"manifestSHA256":null,"receivedAt":1})",
         {.code = JSONError::Code::missing, .path = "manifestSHA256"}},
        {"{\"schemaVersion\":1," + id + R"(,"manifestSHA256":"d"})",
         {.code = JSONError::Code::missing, .path = "receivedAt"}},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(LocalCaptureReceipt::decode(text), std::unexpected(HandoffError(error))) << text;
    }
    const std::expected<LocalCaptureReceipt, HandoffError> loose =
        LocalCaptureReceipt::decode("{\"schemaVersion\":1," + id + R"(,"manifestSHA256":"d","receivedAt":1.5,"x":[]})");
    // Decoding looks at the members' types: "d" passes although it is no SHA-256, and the unknown
    // member "x" is ignored. Whether the digest fits is left to belongsTo.
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->receivedAt, Timestamp(1.5));
}

}  // namespace
}  // namespace nolt
