// The two readers that measure saved recordings: RecordedAudioLevel::measure (loudest level of
// any channel, capped) and CaptureRecovery::decode (decodable seconds and the first channel's
// loudest level), over in-memory sample files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SampleAudioFiles.h"
#include "core/capture/CaptureRecovery.h"
#include "core/capture/RecordedAudioLevel.h"

namespace nolt {
namespace {

using test::SampleAudioFiles;
using test::SampleFile;

// Values that must be skipped when a peak is taken: an infinity let through would be the loudest
// sample of all, and a NaN makes every ordered comparison false.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// `count` samples: `sampled` at indices 0, 8, 16, ..., `between` elsewhere.
std::vector<float> everyEighth(std::size_t count, float sampled, float between) {
    std::vector<float> samples(count, between);
    // Blocks of 4096 frames begin at multiples of 8 (4096 = 512 * 8), so these indices are the
    // first and then every eighth sample of each block as well as of the whole file.
    for (std::size_t index = 0; index < count; index += 8) samples[index] = sampled;
    return samples;
}

// Expected results of both readers for one file. A nullopt level means that the file was read but
// held no usable sample; the loop below still expects reading and decoding to succeed.
struct LevelCase {
    const char* name;
    SampleFile file;
    std::optional<double> measured;
    std::optional<double> decodedPeak;
};

TEST(RecordedAudioMeasurement, LevelsUseEveryEighthFiniteSampleOfEachBlock) {
    // Only indices 0, 8, 16 and so on matter. Three frames therefore give 0.5 from index 0, not
    // 1.0. The non-finite values sit at 0, 8 or 16, where they are looked at and then discarded;
    // when no finite value remains there, the zeros in between do not turn the result into
    // silence.
    const std::vector<LevelCase> cases = {
        {"three frames use only the first", SampleFile::mono({0.5f, 1.0f, 1.0f}), 0.5, 0.5},
        {"samples between the eighths are ignored", SampleFile::mono(everyEighth(9000, 0.2f, 0.9f)), 0.2, 0.2},
        {"non-finite samples do not count",
         SampleFile::mono({0.3f, 0, 0, 0, 0, 0, 0, 0, kNaN, 0, 0, 0, 0, 0, 0, 0, kInfinity}), 0.3, 0.3},
        {"all non-finite gives no level", SampleFile::mono({kNaN, 0, 0, 0, 0, 0, 0, 0, kInfinity}), std::nullopt,
         std::nullopt},
        {"silence is level zero", SampleFile::mono(std::vector<float>(5000, 0.0f)), 0.0, 0.0},
        {"over full scale: capped when measured only", SampleFile::mono(std::vector<float>(100, 2.0f)), 1.0, 2.0},
        {"stereo: measure takes any channel, decode the first",
         SampleFile{.planes = {std::vector<float>(100, 0.01f), std::vector<float>(100, 0.5f)}}, 0.5, 0.01},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        SampleAudioFiles files;
        files.add("a.m4a", c.file);
        // Two layers: the expected tells whether the file could be read, the optional inside it
        // whether a level was found. Both are asserted before the double dereference below.
        std::expected<std::optional<double>, AudioFileError> measured = RecordedAudioLevel::measure(files, "a.m4a");
        ASSERT_TRUE(measured.has_value());
        ASSERT_EQ(measured->has_value(), c.measured.has_value());
        if (c.measured) {
            EXPECT_NEAR(**measured, *c.measured, 1e-6);
        }
        std::optional<CaptureRecovery::Decoded> decoded = CaptureRecovery::decode(files, "a.m4a");
        ASSERT_TRUE(decoded.has_value());
        // The duration counts all frames, not just the sampled ones: 9000 frames at 48000 Hz are
        // 0.1875 seconds.
        EXPECT_DOUBLE_EQ(decoded->seconds, static_cast<double>(c.file.planes[0].size()) / c.file.sampleRate);
        ASSERT_EQ(decoded->peak.has_value(), c.decodedPeak.has_value());
        if (c.decodedPeak) {
            // The tolerance covers the step from float to double: 0.2f is not exactly the double
            // 0.2.
            EXPECT_NEAR(*decoded->peak, *c.decodedPeak, 1e-6);
        }
    }
}

TEST(RecordedAudioMeasurement, TheLoudestBlockWins) {
    // Block one (4096 frames) at 0.1, block two at 0.4, a short third block at 0.2.
    std::vector<float> samples(4096, 0.1f);
    // resize fills only the added part: samples 4096 to 8191 become 0.4, and the next call adds
    // 808 samples of 0.2. The peak is thus in neither the first nor the last block, and keeping
    // just one of those would fail.
    samples.resize(8192, 0.4f);
    samples.resize(9000, 0.2f);
    SampleAudioFiles files;
    files.add("a.m4a", SampleFile::mono(samples));
    EXPECT_NEAR(**RecordedAudioLevel::measure(files, "a.m4a"), 0.4, 1e-6);
    EXPECT_NEAR(*CaptureRecovery::decode(files, "a.m4a")->peak, 0.4, 1e-6);
}

TEST(RecordedAudioMeasurement, EmptyAndUnopenableFiles) {
    SampleAudioFiles files;
    files.add("empty.m4a", SampleFile::mono({}));
    // Two good samples but a rate of 0, by which a number of frames cannot be turned into seconds.
    files.add("no-rate.m4a", SampleFile::mono({0.5f, 0.5f}, 0));
    // No planes at all, so the reader reports 0 channels and a length of 0.
    files.add("no-channels.m4a", SampleFile{});

    // value() throws if measuring failed, so this line also checks that an empty file is a success
    // without a level and not an error.
    EXPECT_EQ(RecordedAudioLevel::measure(files, "empty.m4a").value(), std::nullopt);
    EXPECT_EQ(CaptureRecovery::decode(files, "empty.m4a"), std::nullopt);
    EXPECT_EQ(RecordedAudioLevel::measure(files, "no-channels.m4a").value(), std::nullopt);
    EXPECT_EQ(CaptureRecovery::decode(files, "no-channels.m4a"), std::nullopt);
    // Only decoding needs a sample rate.
    EXPECT_NEAR(**RecordedAudioLevel::measure(files, "no-rate.m4a"), 0.5, 1e-6);
    EXPECT_EQ(CaptureRecovery::decode(files, "no-rate.m4a"), std::nullopt);

    std::expected<std::optional<double>, AudioFileError> missing = RecordedAudioLevel::measure(files, "missing.m4a");
    ASSERT_FALSE(missing.has_value());
    // The name was never added, so SampleAudioFiles refuses it at open. Measuring passes that step
    // on, while decoding turns it into an empty optional.
    EXPECT_EQ(missing.error().step, AudioFileError::Step::open);
    EXPECT_EQ(CaptureRecovery::decodableSeconds(files, "missing.m4a"), std::nullopt);
}

TEST(RecordedAudioMeasurement, AReadFailureFailsMeasuringButOnlyShortensDecoding) {
    // Loud in the first block, and the read of the third block fails, as a torn tail does.
    std::vector<float> samples(4096, 0.3f);
    samples.resize(20000, 0.05f);
    SampleFile torn = SampleFile::mono(samples, 8000);
    // The reader hands out 8192 frames, two whole blocks, and the read after that fails.
    torn.failAfter = 8192;
    SampleAudioFiles files;
    files.add("torn.m4a", torn);

    std::expected<std::optional<double>, AudioFileError> measured = RecordedAudioLevel::measure(files, "torn.m4a");
    ASSERT_FALSE(measured.has_value());
    // The 0.3 already found in the first block is not returned: one failed read fails the whole
    // measurement.
    EXPECT_EQ(measured.error().step, AudioFileError::Step::read);

    std::optional<CaptureRecovery::Decoded> decoded = CaptureRecovery::decode(files, "torn.m4a");
    ASSERT_TRUE(decoded.has_value());
    // What was delivered before the failure is kept: 8192 frames at 8000 Hz are 1.024 seconds, of
    // the 2.5 seconds that 20000 frames would be.
    EXPECT_DOUBLE_EQ(decoded->seconds, 8192.0 / 8000.0);
    EXPECT_NEAR(*decoded->peak, 0.3, 1e-6);
    EXPECT_EQ(CaptureRecovery::decodableSeconds(files, "torn.m4a"), 8192.0 / 8000.0);

    // Failing at the very first read leaves nothing decoded.
    torn.failAfter = 0;
    // add() stored its own copy, so changing torn afterwards left torn.m4a alone, and this entry
    // needs a name of its own.
    files.add("broken.m4a", torn);
    EXPECT_EQ(CaptureRecovery::decode(files, "broken.m4a"), std::nullopt);
}

TEST(RecordedAudioMeasurement, ReadsStopAtTheStatedLength) {
    SampleFile file = SampleFile::mono(std::vector<float>(10000, 0.1f));
    // The sample reader does not cut its reads at the stated length and would deliver all 10000
    // frames if asked. Stopping at 6000 is up to the decoder: 0.125 seconds instead of about
    // 0.208.
    file.statedLength = 6000;
    SampleAudioFiles files;
    files.add("a.m4a", file);
    EXPECT_DOUBLE_EQ(CaptureRecovery::decode(files, "a.m4a")->seconds, 6000.0 / 48000.0);
}

}  // namespace
}  // namespace nolt
