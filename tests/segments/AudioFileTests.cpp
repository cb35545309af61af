// Writing ADTS files with the encoder and reading recordings back through the FFmpeg opener:
// lengths, formats and levels of real audio, torn and damaged files, and fragmented MP4
// files cut by a crash.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixtures.h"
#include "support/TestSupport.h"
#include "core/capture/CaptureRecovery.h"
#include "core/capture/RecordedAudioLevel.h"
#include "core/files/PosixFileSystem.h"
#include "segments/AACAudioFile.h"
#include "segments/ADTSFrameScan.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt {
namespace {

using test::Samples;

using test::encodeADTS;

// Members are built in declaration order, so `files` must stay above the `opener` that is made
// from it. googletest constructs a new fixture for each test, so file names need to be unique only
// within one test.
class AudioFiles : public ::testing::Test {
protected:
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    FFmpegAudioFileOpener opener{files};
};

TEST_F(AudioFiles, AnEncodedToneReadsBackWithTheEncodersPriming) {
    // Two seconds at 48,000 Hz give exactly 96,000 frames; the bounds further down rest on that
    // count, so it is asserted first.
    const Samples tone = test::decodeAll(test::toneWave(440, 2, 48000, 1, 0.5));
    ASSERT_EQ(tone.frames(), 96000);
    const std::filesystem::path path = folder / "tone.aac";
    const std::int64_t priming = encodeADTS(tone, path);
    EXPECT_GT(priming, 0);

    // The scan counts whole frames from the start of the bytes. When its completeBytes equals the
    // file size, the encoder left no partial frame and no stray bytes behind the last one.
    const ADTSFrameScan scan(test::readFile(path));
    EXPECT_EQ(scan.completeBytes, static_cast<std::int64_t>(std::filesystem::file_size(path)));
    EXPECT_EQ(scan.sampleRate, 48000);
    // Priming, the content, and less than two frames of padding at the end.
    EXPECT_GE(scan.frames * 1024, priming + 96000);
    // Each AAC frame holds 1024 samples, so the total is always a multiple of 1024 and can't match
    // the content exactly. With a priming of 2048, for instance, the content would end at sample
    // 98,048, and 96 or 97 frames (98,304 or 99,328 samples) would pass.
    EXPECT_LT(scan.frames * 1024, priming + 96000 + 2048);

    auto reader = opener.open(path);
    ASSERT_TRUE(reader.has_value()) << reader.error().message();
    EXPECT_EQ((*reader)->sampleRate(), 48000);
    EXPECT_EQ((*reader)->channelCount(), 1);
    // The reader trims neither priming nor padding: its length is the raw frame count times 1024.
    // Durations taken from ADTS files are therefore slightly longer than what was recorded.
    EXPECT_EQ((*reader)->length(), scan.frames * 1024);
    const Samples decoded = test::decodeAll(path);
    EXPECT_EQ(decoded.frames(), scan.frames * 1024);

    // A sine of amplitude 0.5 has the level 0.5 / sqrt(2).
    EXPECT_NEAR(**RecordedAudioLevel::measure(opener, path), 0.5 / std::sqrt(2.0), 0.03);
    const std::optional<CaptureRecovery::Decoded> found = CaptureRecovery::decode(opener, path);
    ASSERT_TRUE(found.has_value());
    EXPECT_DOUBLE_EQ(found->seconds, static_cast<double>(scan.frames * 1024) / 48000.0);
}

TEST_F(AudioFiles, StereoStaysStereo) {
    const Samples tone = test::decodeAll(test::toneWave(660, 1, 48000, 2, 0.25));
    ASSERT_EQ(tone.planes.size(), 2u);
    const std::filesystem::path path = folder / "stereo.aac";
    encodeADTS(tone, path, 96000);
    auto reader = opener.open(path);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ((*reader)->channelCount(), 2);
}

TEST_F(AudioFiles, ATornFileReadsUpToItsLastWholeFrame) {
    const Samples speech = test::decodeAll(test::toneWave(300, 3, 48000, 1, 0.4));
    const std::filesystem::path path = folder / "torn.aac";
    encodeADTS(speech, path);
    const std::string whole = test::readFile(path);
    const ADTSFrameScan scan(whole);
    // The 50 bytes must all come from the last frame, since the duration expected below is exactly
    // one frame shorter, 1024 / 48000 or about 21 ms.
    test::writeFile(path, whole.substr(0, whole.size() - 50));

    const std::optional<CaptureRecovery::Decoded> found = CaptureRecovery::decode(opener, path);
    ASSERT_TRUE(found.has_value());
    EXPECT_DOUBLE_EQ(found->seconds, static_cast<double>((scan.frames - 1) * 1024) / 48000.0);
    // `peak` is compared with the level of a sine, 0.4 / sqrt(2) or about 0.283, and not with its
    // amplitude of 0.4.
    EXPECT_NEAR(*found->peak, 0.4 / std::sqrt(2.0), 0.05);
}

TEST_F(AudioFiles, ADamagedHeaderCostsOnlyItsFrame) {
    const Samples tone = test::decodeAll(test::toneWave(300, 3, 48000, 1, 0.4));
    const std::filesystem::path path = folder / "damaged.aac";
    encodeADTS(tone, path);
    std::string bytes = test::readFile(path);
    const ADTSFrameScan whole(bytes);
    // Break the sync word of a frame header half-way through the file.
    const ADTSFrameScan half(std::string_view(bytes).substr(0, bytes.size() / 2));
    // Scanning the first half stops where a frame no longer fits, so completeBytes is the offset
    // at which that frame's header starts in the full file. An ADTS header begins with twelve set
    // bits, and zeroing its first byte makes it unrecognisable.
    bytes[static_cast<std::size_t>(half.completeBytes)] = '\0';
    test::writeFile(path, bytes);

    // The two readers treat damage differently. The scan ends at the broken header, while the
    // opener finds the next good one and goes on, which is why only one frame is missing from the
    // length below.
    EXPECT_EQ(ADTSFrameScan(bytes).completeBytes, half.completeBytes);
    auto reader = opener.open(path);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ((*reader)->length(), (whole.frames - 1) * 1024);
    EXPECT_EQ(test::decodeAll(path).frames(), (whole.frames - 1) * 1024);
}

TEST_F(AudioFiles, ANameThatExistsIsNeverOverwritten) {
    const std::filesystem::path path = folder / "taken.aac";
    test::writeFile(path, "earlier recording");
    // Creation has to fail without truncating the file first, so the old content is checked as
    // well as the error.
    auto file = AACAudioFile::create(files, path, 1, 64000);
    EXPECT_FALSE(file.has_value());
    EXPECT_EQ(test::readFile(path), "earlier recording");
}

TEST_F(AudioFiles, WaveFilesReadThroughTheDemuxer) {
    const std::filesystem::path path = test::toneWave(1000, 1.5, 22050, 1, 0.8);
    auto reader = opener.open(path);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ((*reader)->sampleRate(), 22050);
    // 1.5 s at 22,050 Hz is exactly 33,075 frames: PCM has no priming or padding, so the length
    // can be compared without a tolerance.
    EXPECT_EQ((*reader)->length(), 33075);
    EXPECT_NEAR(**RecordedAudioLevel::measure(opener, path), 0.8 / std::sqrt(2.0), 0.01);
}

TEST_F(AudioFiles, FilesThatAreNoAudioDoNotOpen) {
    test::writeFile(folder / "notes.m4a", "these are not audio bytes at all");
    EXPECT_FALSE(opener.open(folder / "notes.m4a").has_value());
    EXPECT_FALSE(opener.open(folder / "missing.m4a").has_value());
    // Three bytes are fewer than the seven of the shortest ADTS header, so not even one frame can
    // be recognised. Decoding answers this with nullopt.
    test::writeFile(folder / "half.aac", test::readFile(folder / "notes.m4a").substr(0, 3));
    EXPECT_EQ(CaptureRecovery::decode(opener, folder / "half.aac"), std::nullopt);
}

// A fragmented M4A of half-second fragments, as a capture writes them, made from our ADTS.
std::filesystem::path fragmented(const test::TemporaryDirectory& folder) {
    const Samples tone = test::decodeAll(test::toneWave(500, 4, 48000, 1, 0.3));
    encodeADTS(tone, folder / "source.aac");
    const std::filesystem::path path = folder / "fragmented.m4a";
    // The AAC frames are copied, not encoded again; the bitstream filter replaces their ADTS
    // headers with the configuration MP4 needs. `empty_moov` writes the header up front without
    // samples, so each fragment describes its own audio and the file needs no closing index. The
    // fragment duration is in microseconds.
    test::runProgram("ffmpeg", {"-loglevel", "error", "-y", "-i", (folder / "source.aac").string(), "-c", "copy",
                                "-bsf:a", "aac_adtstoasc", "-movflags", "+frag_keyframe+empty_moov+default_base_moof",
                                "-frag_duration", "500000", path.string()});
    return path;
}

// Offsets of the top-level boxes of `type` in an MP4 file.
std::vector<std::size_t> boxes(const std::string& bytes, std::string_view type) {
    // The walk jumps from one box header to the next and never looks inside a box, so nested boxes
    // are not found. A box cut short by the end of the file is still listed if its eight header
    // bytes are there.
    std::vector<std::size_t> found;
    std::size_t offset = 0;
    while (offset + 8 <= bytes.size()) {
        // The size is big-endian and includes the header: bytes 00 00 00 1C mean 28, so the next
        // box starts 28 bytes further on. Without the casts to unsigned bytes, a value of 0x80 or
        // more could be sign-extended and spoil the sum.
        const std::uint32_t size = (std::uint32_t(std::uint8_t(bytes[offset])) << 24) |
                                   (std::uint32_t(std::uint8_t(bytes[offset + 1])) << 16) |
                                   (std::uint32_t(std::uint8_t(bytes[offset + 2])) << 8) |
                                   std::uint8_t(bytes[offset + 3]);
        if (bytes.compare(offset + 4, 4, type) == 0) found.push_back(offset);
        // Sizes 0 and 1 have special meanings in MP4 and give no distance to jump. Stopping here
        // also keeps a size of 0 from looping for ever.
        if (size < 8) break;
        offset += size;
    }
    return found;
}

TEST_F(AudioFiles, AFragmentedFileCutInsideAFragmentKeepsTheFragmentsBefore) {
    const std::filesystem::path path = fragmented(folder);
    const std::string whole = test::readFile(path);
    const std::optional<double> decodable = CaptureRecovery::decodableSeconds(opener, path);
    ASSERT_TRUE(decodable.has_value());
    const double full = *decodable;
    EXPECT_NEAR(full, 4.0, 0.1);
    const std::vector<std::size_t> fragments = boxes(whole, "moof");
    ASSERT_GE(fragments.size(), 6u);

    struct Cut {
        const char* name;
        std::size_t at;
    };
    // Each fragment is a moof followed by its mdat. Eight bytes before the last mdat is thus still
    // inside the last moof, and 50 bytes after its start is 42 bytes into the audio data.
    const std::size_t lastMdat = boxes(whole, "mdat").back();
    for (const Cut cut : {Cut{"inside the last moof", lastMdat - 8}, Cut{"inside the last mdat", lastMdat + 50}}) {
        SCOPED_TRACE(cut.name);
        test::writeFile(folder / "cut.m4a", whole.substr(0, cut.at));
        const std::optional<double> seconds = CaptureRecovery::decodableSeconds(opener, folder / "cut.m4a");
        ASSERT_TRUE(seconds.has_value());
        EXPECT_LT(*seconds, full);
        EXPECT_GT(*seconds, full - 1.0);  // at most the unfinished fragment is gone
    }
}

}  // namespace
}  // namespace nolt
