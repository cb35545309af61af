// The photo check on real image files drawn by FFmpeg: sizes at the limits, an image sequence,
// and bytes that are no image.
#include <gtest/gtest.h>

#include "platform/photos/qt/QtPhotoCheck.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"
#include "support/recorder/CaptureMaker.h"

namespace nolt {
namespace {

// Each case pairs a generator of file bytes with the verdict the photo check must give, and one
// parameterized test runs them all. The generator is called inside the test, with that test's own
// temporary folder, so an image is drawn only when its case runs.
struct PhotoCase {
    std::string name;
    // Makes the bytes in the given folder.
    std::function<std::string(test::CaptureMaker&, const std::filesystem::path&)> bytes;
    bool valid;
};

// Four frames a second for one second give a GIF of 4 frames at 32x32, far below the size limits,
// so its size cannot be the reason for a refusal.
std::string animation(const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / "moving.gif";
    (void)test::toolOutput("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                      "testsrc=size=32x32:rate=4", "-t", "1", out.string()});
    return test::readFile(out);
}

class PhotoCheckTest : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(PhotoCheckTest, AcceptsOnlyOneImageWithinTheSizeLimits) {
    test::TemporaryDirectory folder;
    test::CaptureMaker maker(folder.path());
    const std::string bytes = GetParam().bytes(maker, folder.path());
    EXPECT_EQ(QtPhotoCheck().isValidImage(bytes), GetParam().valid);
}

// The image that is too wide has only 8,193 x 16 = 131,088 pixels, far fewer than the accepted
// 8,192 x 6,144, so it is refused for its side and not its area. The last argument names each test
// after its case, so case names must be unique and hold only what gtest allows in a name.
INSTANTIATE_TEST_SUITE_P(
    Files, PhotoCheckTest,
    ::testing::Values(
        PhotoCase{"AnOrdinaryPhoto", [](test::CaptureMaker& m, const auto&) { return m.jpeg(640, 480); }, true},
        PhotoCase{"ThePixelLimitOnBothSides", [](test::CaptureMaker& m, const auto&) { return m.jpeg(8'192, 6'144); },
                  true},
        PhotoCase{"OnePixelTooWide", [](test::CaptureMaker& m, const auto&) { return m.jpeg(8'193, 16); }, false},
        PhotoCase{"OnePixelTooTall", [](test::CaptureMaker& m, const auto&) { return m.jpeg(16, 8'193); }, false},
        PhotoCase{"AnImageSequence", [](test::CaptureMaker&, const auto& folder) { return animation(folder); }, false},
        PhotoCase{"JPEGMarkersAroundNoImage",
                  [](test::CaptureMaker&, const auto&) { return "\xFF\xD8\xFF" + std::string(500, 'n') + "\xFF\xD9"; },
                  false},
        PhotoCase{"NoBytes", [](test::CaptureMaker&, const auto&) { return std::string(); }, false}),
    [](const ::testing::TestParamInfo<PhotoCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nolt
