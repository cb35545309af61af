// Finished and torn segment files: the M4A rewrap with the encoder's priming cut through the
// edit list, its checks and what stays on disk when a step fails, and the repair of segments
// that a crash left unfinished or damaged.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixtures.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "segments/ADTSFrameScan.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/SegmentFiles.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted before they are compared with
// literal lists.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SegmentFilesTest : public ::testing::Test {
protected:
    // A finished 10-second mono segment (480,000 frames of content) named `name`.
    std::int64_t tenSeconds(const std::string& name) {
        // The value handed back is the encoder's priming in frames; the tests pass it on to
        // convertToM4A() and recover(), which need it to tell content from lead-in.
        return test::encodeADTS(test::decodeAll(test::toneWave(440, 10, 48000, 1, 0.5)), folder / name);
    }

    // The declaration order matters: audio is built from disk, and segments from both. The folder
    // comes first, so it is destroyed last and takes the files with it.
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FFmpegAudioFileOpener audio{disk};
    SegmentFiles segments{disk, audio};
};

TEST_F(SegmentFilesTest, ConversionCutsThePrimingAndKeepsExactlyTheContent) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    // Decoded before the conversion, because a successful conversion removes the .aac file.
    const test::Samples original = test::decodeAll(folder / "mic-000.aac");

    const std::optional<fs::path> m4a = segments.convertToM4A(folder / "mic-000.aac", 480000, priming);
    ASSERT_TRUE(m4a.has_value());
    EXPECT_EQ(*m4a, folder / "mic-000.m4a");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"mic-000.m4a"});
    EXPECT_EQ(segments.duration(*m4a), 10.0);

    // The converted audio is the original from its priming on.
    const test::Samples converted = test::decodeAll(*m4a);
    // An ASSERT rather than an EXPECT, since the loop below reads up to frame 479,999 and would
    // run past a shorter plane.
    ASSERT_EQ(converted.frames(), 480000);
    // The first and last frames are included because a wrong cut shows at the ends. Frame i of the
    // result must equal frame i + priming of the original, so a cut that is off by even one frame
    // shifts the tone beyond the tolerance.
    for (std::int64_t index : {0, 1, 1000, 240000, 479999}) {
        EXPECT_NEAR(converted.planes[0][index], original.planes[0][index + priming], 1e-6) << index;
    }
}

TEST_F(SegmentFilesTest, AnOlderConversionOfTheSameNameIsReplaced) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    // These five bytes are no audio, so a duration of 10.0 afterwards can only come from the new
    // conversion.
    test::writeFile(folder / "mic-000.m4a", "stale");
    ASSERT_TRUE(segments.convertToM4A(folder / "mic-000.aac", 480000, priming));
    EXPECT_EQ(segments.duration(folder / "mic-000.m4a"), 10.0);
}

TEST_F(SegmentFilesTest, AConversionThatMeasuresWrongIsDiscarded) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    // 0.03 s more content than the file holds: the result would measure short by more than 0.02 s.
    EXPECT_EQ(segments.convertToM4A(folder / "mic-000.aac", 480000 + 1440, priming), std::nullopt);
    // Neither the rejected result nor a temporary file remains, and the segment, still the only
    // copy of the audio, is kept.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"mic-000.aac"});
}

TEST_F(SegmentFilesTest, AFailedSyncOrRenameLeavesOnlyTheSegment) {
    for (FileOperation failing : {FileOperation::sync, FileOperation::rename, FileOperation::open}) {
        // Names the failing operation by its enum number, as the loop runs the same checks for
        // each one.
        SCOPED_TRACE(static_cast<int>(failing));
        const std::int64_t priming = tenSeconds("mic-000.aac");
        FaultInjectingFileSystem faulty(disk);
        faulty.failFrom(failing, 1);
        // Only the file system given to SegmentFiles fails. The audio opener still works on the
        // plain disk, so the injected fault is what stops the conversion.
        SegmentFiles failingSegments(faulty, audio);
        EXPECT_EQ(failingSegments.convertToM4A(folder / "mic-000.aac", 480000, priming), std::nullopt);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"mic-000.aac"});
        // Empties the folder so that the next round's listing starts from its own segment alone.
        fs::remove(folder / "mic-000.aac");
    }
}

TEST_F(SegmentFilesTest, TheSegmentStaysUntilTheNewNameIsDurable) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    FaultInjectingFileSystem faulty(disk);
    // Here the rename has succeeded and only the sync of the folder fails. The conversion
    // therefore counts as done and returns the new path, but the source is not deleted: after a
    // crash the new name might be missing, and the audio would be lost with it.
    faulty.failNth(FileOperation::syncFolder, 1);
    SegmentFiles failingSegments(faulty, audio);
    EXPECT_EQ(failingSegments.convertToM4A(folder / "mic-000.aac", 480000, priming), folder / "mic-000.m4a");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"mic-000.aac", "mic-000.m4a"}));
}

TEST_F(SegmentFilesTest, KeepingTheSourceLeavesBothFiles) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    // Without the last argument the segment is removed after a successful conversion, as the first
    // test checks.
    ASSERT_TRUE(segments.convertToM4A(folder / "mic-000.aac", 480000, priming, SegmentFiles::Source::keep));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"mic-000.aac", "mic-000.m4a"}));
}

TEST_F(SegmentFilesTest, RecoveryCutsATornTailOnce) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    const fs::path aac = folder / "mic-000.aac";
    const std::string whole = test::readFile(aac);
    const ADTSFrameScan scan(whole);
    // The file as a crash leaves it: the last frame only half written.
    const auto lastStart = static_cast<std::size_t>(ADTSFrameScan(whole.substr(0, whole.size() - 1)).completeBytes);
    // Scanning the file less its last byte makes the final frame incomplete, so completeBytes ends
    // where that frame starts. Half of the frame, rounded down, is then certain to be a torn one:
    // of 401 bytes, 200 are kept.
    const std::size_t partial = (whole.size() - lastStart) / 2;
    test::writeFile(aac, whole.substr(0, lastStart + partial));
    // Each AAC frame decodes to 1,024 frames of audio; the torn one is lost and the priming is not
    // content. With 471 AAC frames and a priming of 1,024, for example, 470 × 1,024 − 1,024 =
    // 480,256 frames remain, about 10.005 s.
    const std::int64_t kept = (scan.frames - 1) * 1024 - priming;

    const std::optional<SegmentFiles::Recovered> first = segments.recover(aac, false, priming);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->relativePath, "mic-000.aac");
    EXPECT_EQ(first->trimmedBytes, static_cast<std::int64_t>(partial));
    EXPECT_DOUBLE_EQ(first->seconds, static_cast<double>(kept) / 48000.0);
    // The file itself is shortened to the last whole frame, not just measured as if it were.
    EXPECT_EQ(fs::file_size(aac), lastStart);

    // The tail is already gone from the disk, so repeating the recovery cuts nothing more.
    const std::optional<SegmentFiles::Recovered> again = segments.recover(aac, false, priming);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->trimmedBytes, 0);

    // Converting as well leaves the M4A of the kept content.
    const std::optional<SegmentFiles::Recovered> converted = segments.recover(aac, true, priming);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->relativePath, "mic-000.m4a");
    EXPECT_NEAR(converted->seconds, static_cast<double>(kept) / 48000.0, 1e-9);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"mic-000.m4a"});
}

TEST_F(SegmentFilesTest, RecoveryKeepsTheFramesAfterADamagedHeader) {
    const std::int64_t priming = tenSeconds("mic-000.aac");
    const fs::path aac = folder / "mic-000.aac";
    std::string bytes = test::readFile(aac);
    const ADTSFrameScan whole(bytes);
    // The middle of the file usually falls inside a frame; completeBytes gives the boundary before
    // it, so the damage below hits the start of a header.
    const ADTSFrameScan half(std::string_view(bytes).substr(0, bytes.size() / 2));
    // The bytes of the complete frames found within 1,000 bytes after that boundary, used below as
    // the upper limit on what the repair may drop.
    const std::int64_t brokenFrame =
        ADTSFrameScan(std::string_view(bytes).substr(0, static_cast<std::size_t>(half.completeBytes) + 1000))
            .completeBytes -
        half.completeBytes;
    // An ADTS header begins with the byte 0xFF as part of its sync word, so an 'x' there makes the
    // frame unrecognisable while the bytes after it stay intact.
    bytes[static_cast<std::size_t>(half.completeBytes)] = 'x';
    test::writeFile(aac, bytes);

    const std::optional<SegmentFiles::Recovered> recovered = segments.recover(aac, false, priming);
    ASSERT_TRUE(recovered.has_value());
    // One frame is gone, not the half of the file after it.
    EXPECT_DOUBLE_EQ(recovered->seconds, static_cast<double>((whole.frames - 1) * 1024 - priming) / 48000.0);
    EXPECT_GT(recovered->trimmedBytes, 0);
    EXPECT_LE(recovered->trimmedBytes, brokenFrame);
    // Scanning the repaired file shows that the remaining frames follow one another without a gap:
    // the complete frames reach exactly to the end of the file.
    const ADTSFrameScan repaired(test::readFile(aac));
    EXPECT_EQ(repaired.frames, whole.frames - 1);
    EXPECT_EQ(repaired.completeBytes, static_cast<std::int64_t>(fs::file_size(aac)));
}

TEST_F(SegmentFilesTest, RecoveryOfFilesWithoutContent) {
    const std::int64_t priming = tenSeconds("whole.aac");
    const std::string bytes = test::readFile(folder / "whole.aac");
    // The first frame's aac_frame_length field.
    const auto byte = [&](std::size_t index) {
        // Goes through an unsigned byte first, because a plain char may be signed and a value from
        // 0x80 up would turn negative before the shifts.
        return static_cast<std::int64_t>(static_cast<std::uint8_t>(bytes[index]));
    };
    // The length has 13 bits: the low two of byte 3, all of byte 4 and the top three of byte 5.
    // Bytes 0x80, 0x2E, 0x5F give 0 + 368 + 2 = 370.
    const std::int64_t firstFrame = ((byte(3) & 0x03) << 11) | (byte(4) << 3) | (byte(5) >> 5);
    // The length counts the header, which takes at least 7 bytes, so a larger value means there is
    // a payload. It also keeps the subtraction of 3 below positive.
    ASSERT_GT(firstFrame, 7);

    // Part of a first frame: nothing, and the file is not touched.
    test::writeFile(folder / "part.aac", bytes.substr(0, static_cast<std::size_t>(firstFrame) - 3));
    EXPECT_EQ(segments.recover(folder / "part.aac", true, priming), std::nullopt);
    EXPECT_EQ(fs::file_size(folder / "part.aac"), static_cast<std::uintmax_t>(firstFrame - 3));

    // One whole frame (1,024 frames) holds no more than the encoder's priming: no content, not converted.
    ASSERT_GE(priming, 1024);
    test::writeFile(folder / "priming.aac", bytes.substr(0, static_cast<std::size_t>(firstFrame)));
    // A result with zero seconds is not the same as none: a whole frame was found, but nothing
    // remains once the priming is taken off. The path still ends in .aac although a conversion was
    // asked for.
    const std::optional<SegmentFiles::Recovered> primingOnly = segments.recover(folder / "priming.aac", true, priming);
    ASSERT_TRUE(primingOnly.has_value());
    EXPECT_EQ(*primingOnly, (SegmentFiles::Recovered{.relativePath = "priming.aac", .seconds = 0, .trimmedBytes = 0}));
    // More priming than frames is no content either.
    EXPECT_EQ(segments.recover(folder / "priming.aac", true, priming + 1024)->seconds, 0);
    EXPECT_TRUE(fs::exists(folder / "priming.aac"));
}

TEST_F(SegmentFilesTest, DurationOfWhatIsNoRecording) {
    test::writeFile(folder / "text.aac", "not audio");
    EXPECT_EQ(segments.duration(folder / "text.aac"), std::nullopt);
    EXPECT_EQ(segments.duration(folder / "missing.aac"), std::nullopt);
    EXPECT_EQ(segments.fileSize(folder / "missing.aac"), std::nullopt);
    // The size is that of the bytes on disk, whether or not they decode: "not audio" has 9. A
    // missing file gives no value rather than 0.
    EXPECT_EQ(segments.fileSize(folder / "text.aac"), 9);
}

}  // namespace
}  // namespace nolt
