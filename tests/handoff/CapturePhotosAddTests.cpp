/*
 * Runs photo attachment on a real capture bundle in a temporary folder, from the image bytes to
 * the entry in the sidecar. Preparing checks a photo and writes its file, committing lists it in
 * the sidecar, and addPhoto gives both results in one call. The cases sit on both sides of the
 * limits for count, size, captions and free space. After a refused add, the photos folder is
 * compared with its earlier listing, so a failure that leaves a file behind is noticed.
 */
#include "handoff/CaptureBundle.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/FaultInjectingFileSystem.h"
#include "handoff/TransferDisk.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

const HandoffError kInvalidPhoto = CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto);

class CapturePhotosAdd : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    PosixFileSystem files;
    // Members are initialised in declaration order and this one reads root and files, so it must
    // stay below them.
    CaptureBundle bundle = *CaptureBundle::create(root.path(), test::sampleSidecar(), files);
};

TEST_F(CapturePhotosAdd, FirstPhotoMovesTheSidecarToVersionTwoAndListsItLast) {
    auto first = bundle.addPhoto(test::jpegBytes(200, 1), 3, "Board");
    auto second = bundle.addPhoto(test::jpegBytes(300, 2), 4, std::nullopt);
    ASSERT_TRUE(first && second);
    const CaptureSidecar sidecar = *bundle.readSidecar();
    EXPECT_EQ(sidecar.schemaVersion, 2);
    EXPECT_EQ(*sidecar.photos, (std::vector<CapturePhoto>{*first, *second}));
    EXPECT_EQ(test::readFile(bundle.photoURL(*second)), test::jpegBytes(300, 2));
    EXPECT_TRUE(bundle.validate());
}

TEST_F(CapturePhotosAdd, SixtyFourPhotosAndNoMore) {
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(bundle.addPhoto(test::jpegBytes(40, i + 1), i, std::nullopt)) << i;
    const auto before = test::namesIn(bundle.photosDirectory());
    auto extra = bundle.addPhoto(test::jpegBytes(40, 99), 1, std::nullopt);
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error(), kInvalidPhoto);
    EXPECT_EQ(test::namesIn(bundle.photosDirectory()), before);
    EXPECT_EQ(bundle.readSidecar()->photos->size(), 64u);
}

TEST_F(CapturePhotosAdd, CommitRefusals) {
    auto photo = bundle.preparePhoto(test::jpegBytes(64), 1, std::nullopt);
    ASSERT_TRUE(photo);
    ASSERT_TRUE(bundle.commitPhoto(*photo));
    EXPECT_EQ(bundle.commitPhoto(*photo).error(), kInvalidPhoto);  // already listed

    auto unlisted = bundle.preparePhoto(test::jpegBytes(64, 5), 1, std::nullopt);
    ASSERT_TRUE(unlisted);
    // Read back after the first commit, so the record still lists that photo and differs only in
    // its end. The unlisted photo at 1 s lies inside the 60 s span, which leaves the end itself as
    // the reason for the refusal.
    CaptureSidecar ended = *bundle.readSidecar();
    ended.endedAt = test::kStart + 60;
    ASSERT_TRUE(bundle.writeSidecar(ended));
    EXPECT_EQ(bundle.commitPhoto(*unlisted).error(), kInvalidPhoto);

    CaptureSidecar watchSidecar = test::sampleSidecar();
    watchSidecar.deviceKind = CaptureSidecar::DeviceKind::watch;
    const CaptureBundle watch = *CaptureBundle::create(root / "watch", watchSidecar, files);
    // Preparing succeeds although the sidecar names a watch; the device kind only counts on
    // commit.
    auto onWatch = watch.preparePhoto(test::jpegBytes(64), 1, std::nullopt);
    ASSERT_TRUE(onWatch);
    EXPECT_EQ(watch.commitPhoto(*onWatch).error(), kInvalidPhoto);
    // A prepared photo that is never listed stays as an unlisted file.
    EXPECT_TRUE(fs::exists(watch.photoURL(*onWatch)));
}

TEST_F(CapturePhotosAdd, LimitsOfOnePhoto) {
    auto largest = bundle.addPhoto(test::jpegBytes(CapturePhoto::maximumBytes), 1, std::nullopt);
    ASSERT_TRUE(largest);
    EXPECT_EQ(*bundle.readPhoto(*largest), test::jpegBytes(CapturePhoto::maximumBytes));
    EXPECT_EQ(bundle.preparePhoto(test::jpegBytes(CapturePhoto::maximumBytes + 1), 1, std::nullopt).error(),
              kInvalidPhoto);
    EXPECT_EQ(bundle.preparePhoto("not a jpeg", 1, std::nullopt).error(), kInvalidPhoto);
    EXPECT_EQ(bundle.preparePhoto(test::jpegBytes(64), -1, std::nullopt).error(), kInvalidPhoto);
}

TEST_F(CapturePhotosAdd, CaptionsTogetherTooLargeAreRefusedAndTheFileRemoved) {
    std::string caption;
    for (int i = 0; i < 4000; ++i) caption += "\u20AC";  // 3 bytes each, 12,000 bytes
    // 21 captions take 252,000 bytes and still fit; the 22nd would bring them to 264,000.
    for (int i = 0; i < 21; ++i) ASSERT_TRUE(bundle.addPhoto(test::jpegBytes(40, i + 1), i, caption)) << i;
    const auto before = test::namesIn(bundle.photosDirectory());
    auto tooMuch = bundle.addPhoto(test::jpegBytes(40, 77), 1, caption);  // 22 x 12,000 > 262,144
    ASSERT_FALSE(tooMuch);
    EXPECT_EQ(tooMuch.error(), HandoffError(CaptureSidecarError::of(CaptureSidecarError::Case::photoCaptionsTooLarge)));
    EXPECT_EQ(test::namesIn(bundle.photosDirectory()), before);
}

TEST_F(CapturePhotosAdd, TooLittleFreeSpaceWritesNothing) {
    const std::string jpeg = test::jpegBytes(1000);
    // The JPEG has 1,000 bytes, so the first value is one byte short and the second exactly
    // enough: margin plus size is accepted. The short one must run first, because a successful add
    // creates the folder whose absence is checked.
    for (std::uint64_t available : {TransferDisk::kStorageMargin + 999, TransferDisk::kStorageMargin + 1000}) {
        FaultInjectingFileSystem limited(files);
        limited.reportAvailableSpace(available);
        // Opens the fixture's own folder through the limited file system, so the plain bundle can
        // read what this one wrote.
        const CaptureBundle onVolume(bundle.directory(), limited);
        auto photo = onVolume.addPhoto(jpeg, 1, std::nullopt);
        if (available < TransferDisk::kStorageMargin + 1000) {
            ASSERT_FALSE(photo);
            EXPECT_EQ(photo.error(), HandoffError(LocalHandoffError::storageFull));
            EXPECT_FALSE(fs::exists(bundle.photosDirectory()));
        } else {
            ASSERT_TRUE(photo) << handoffMessage(photo.error());
            EXPECT_EQ(bundle.readSidecar()->photos->size(), 1u);
        }
    }
}

TEST_F(CapturePhotosAdd, PhotosThatIsNotAFolderIsRefused) {
    // A plain file takes the folder's name, and preparing reports that as an invalid photo, not as
    // a file error.
    test::writeFile(bundle.photosDirectory(), "x");
    EXPECT_EQ(bundle.preparePhoto(test::jpegBytes(64), 1, std::nullopt).error(), kInvalidPhoto);
}

}  // namespace
}  // namespace nolt
