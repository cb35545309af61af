// Recordings as speech engines take them: sox's tones of known level and frequency, decoded by
// the app's FFmpeg reader, mixed to mono and converted to 16 kHz.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixtures.h"
#include "core/files/PosixFileSystem.h"
#include "platform/speech/SpeechSamples.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt {
namespace {

double rms(std::span<const float> samples) {
    double sum = 0;
    for (float sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(SpeechSamples, MixesDownAndConvertsKeepingTheBandAndDroppingWhatLiesAbove) {
    struct Case {
        double frequency;
        int rate;
        int channels;
        double expectedRMS;  // of an amplitude of 0.5
        double tolerance;
    };
    const Case cases[] = {
        {440, 48000, 2, 0.5 / std::sqrt(2.0), 0.01},    // in band: kept at its level
        {1000, 22050, 1, 0.5 / std::sqrt(2.0), 0.01},   // a rate that is no multiple of 16 kHz
        {3000, 16000, 1, 0.5 / std::sqrt(2.0), 0.001},  // already at the rate: unchanged
        {11000, 48000, 1, 0.0, 0.01},                   // above 8 kHz: filtered out, not folded into the band
    };
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.frequency << " Hz at " << item.rate << " Hz");
        const std::filesystem::path tone = test::toneWave(item.frequency, 2.0, item.rate, item.channels, 0.5);
        auto samples = SpeechSamples::read(opener, tone, 16000);
        ASSERT_TRUE(samples.has_value()) << samples.error().message();
        EXPECT_NEAR(static_cast<double>(samples->size()), 32000, 2);
        // The edges, where the filter has half its taps, are left out of the level.
        std::span<const float> middle(samples->data() + 800, samples->size() - 1600);
        EXPECT_NEAR(rms(middle), item.expectedRMS, item.tolerance);
    }
}

TEST(SpeechSamples, AFileThatIsNoAudioFailsWithTheReadersError) {
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    auto samples = SpeechSamples::read(opener, "/nonexistent/recording.m4a", 16000);
    ASSERT_FALSE(samples.has_value());
    EXPECT_EQ(samples.error().step, AudioFileError::Step::open);
}

}  // namespace
}  // namespace nolt
