// The recognizer's view of a recording: mono at 16 kHz. A tone the recognizer can hear keeps
// its level across the rate change; one above 8 kHz, which would fold back into the speech
// band, is filtered out.
#include <gtest/gtest.h>

#include <cmath>

#include "SpeechFakes.h"
#include "app/speech/SpeechSampleReader.h"

namespace nolt::test {
namespace {

double rms(const std::vector<float>& samples, std::size_t from) {
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(samples.size() - from));
}

TEST(SpeechSampleReader, KeepsTheSpeechBandAndRemovesWhatWouldFoldIntoIt) {
    struct Case {
        double rate;
        double frequency;
        double expectedRMS;  // a half-scale sine has 0.354
        double tolerance;
    };
    const std::vector<Case> cases = {
        {16000, 1000, 0.354, 0.002},  // copied
        {48000, 1000, 0.354, 0.005}, {22050, 3000, 0.354, 0.005},
        {44100, 6500, 0.354, 0.01},  {8000, 1000, 0.354, 0.01},  // upsampled
        {48000, 12000, 0.0, 0.005},                              // above the output's Nyquist frequency
        {44100, 10000, 0.0, 0.005},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.frequency << " Hz at " << test.rate);
        SyntheticAudioOpener opener(static_cast<std::int64_t>(test.rate), test.rate, test.frequency);
        auto reader = SpeechSampleReader::open(opener, "tone.wav");
        ASSERT_TRUE(reader.has_value());
        EXPECT_DOUBLE_EQ(reader->durationSeconds(), 1.0);
        // Pieces of an odd length: the seams must not show.
        std::vector<float> samples;
        for (;;) {
            auto piece = reader->next(999);
            ASSERT_TRUE(piece.has_value());
            if (piece->empty()) break;
            samples.insert(samples.end(), piece->begin(), piece->end());
        }
        EXPECT_NEAR(static_cast<double>(samples.size()), 16000.0, 1.0);
        EXPECT_NEAR(rms(samples, 200), test.expectedRMS, test.tolerance);
    }
}

}  // namespace
}  // namespace nolt::test
