// Voice features made as audio comes in, in uneven pieces, against those of the whole audio
// at once: the same frames, in order, each once; the last ones wait for their pitch's samples.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/speech/VoiceFeatures.h"

namespace nolt {
namespace {

// A voiced tone whose pitch glides from 120 Hz to 240 Hz, with its overtones and a little noise.
std::vector<float> glide(std::size_t count) {
    std::vector<float> samples(count);
    double phase = 0;
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < count; ++i) {
        phase += 2 * std::numbers::pi * (120 + 120 * static_cast<double>(i) / static_cast<double>(count)) / 16000;
        noise = noise * 1664525U + 1013904223U;
        samples[i] = static_cast<float>(0.3 * std::sin(phase) + 0.1 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase) +
                                        0.01 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5));
    }
    return samples;
}

TEST(VoiceFeaturesStream, GivesTheFramesOfTheWholeAudioOnceEachInUnevenPieces) {
    const std::vector<float> audio = glide(16000 * 3);
    const std::vector<VoiceFeatures::Frame> whole = VoiceFeatures::frames(audio);

    VoiceFeatures::Stream stream;
    std::vector<VoiceFeatures::Frame> streamed;
    const std::size_t pieces[] = {1, 159, 160, 399, 1600, 37, 4001};
    for (std::size_t at = 0, piece = 0; at < audio.size(); ++piece) {
        const std::size_t count = std::min(pieces[piece % std::size(pieces)], audio.size() - at);
        stream.append(std::span(audio).subspan(at, count), streamed);
        at += count;
    }
    // A frame waits for the 56.6 ms its pitch looks at: the last ones of the whole audio, which
    // frames() makes without a pitch, are not given yet.
    ASSERT_EQ(streamed.size(), (audio.size() - 906) / 160 + 1);
    ASSERT_LT(streamed.size(), whole.size());
    std::size_t voiced = 0;
    for (std::size_t i = 0; i < streamed.size(); ++i) {
        EXPECT_EQ(streamed[i].logEnergy, whole[i].logEnergy) << i;
        EXPECT_EQ(streamed[i].cepstrum, whole[i].cepstrum) << i;
        EXPECT_EQ(streamed[i].logPitch, whole[i].logPitch) << i;
        voiced += streamed[i].logPitch ? 1 : 0;
    }
    EXPECT_GT(voiced, streamed.size() * 9 / 10);

    // After a reset the next frame is the first of new audio.
    stream.reset();
    std::vector<VoiceFeatures::Frame> again;
    stream.append(std::span(audio).first(2000), again);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front().cepstrum, whole.front().cepstrum);
}

}  // namespace
}  // namespace nolt
