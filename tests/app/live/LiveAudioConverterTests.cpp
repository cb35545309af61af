// The live converter against ffmpeg's own resampling of the same audio (-ar 16000 -ac 1): a
// 48 kHz stereo capture fed in 10 ms buffers comes out as one 16 kHz channel that matches
// ffmpeg's sample for sample within a small error; a change of format mid-stream is followed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "app/live/LiveAudioConverter.h"

namespace nolt::test {
namespace {

std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    return samples;
}

TEST(LiveAudioConverter, MatchesFfmpegsSixteenKilohertzMono) {
    constexpr int rate = 48000;
    constexpr int frames = rate * 2;
    std::vector<float> interleaved(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        interleaved[2 * i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 440 * t));
        interleaved[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 1250 * t));
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nolt-live-converter-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "in.raw", std::ios::binary);
        out.write(reinterpret_cast<const char*>(interleaved.data()),
                  static_cast<std::streamsize>(interleaved.size() * sizeof(float)));
    }
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f f32le -ar 48000 -ac 2 -i '" +
                                (folder / "in.raw").string() + "' -ar 16000 -ac 1 -f f32le '" +
                                (folder / "out.raw").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<float> reference = readFloats(folder / "out.raw");
    std::filesystem::remove_all(folder);

    LiveAudioConverter converter;
    std::vector<float> converted;
    constexpr int block = rate / 100;
    for (int at = 0; at < frames; at += block) {
        PCMBuffer buffer(rate, 2, block, PCMBuffer::Layout::interleaved);
        std::copy_n(interleaved.begin() + 2 * at, 2 * block, buffer.buffer(0).begin());
        if (const std::optional<std::span<const float>> out = converter.convert(CaptureBuffer{buffer, std::nullopt})) {
            converted.insert(converted.end(), out->begin(), out->end());
        }
    }
    ASSERT_GT(reference.size(), 30000u);
    EXPECT_NEAR(static_cast<double>(converted.size()), static_cast<double>(reference.size()), 64);
    // Same resampler and downmix: the samples agree, away from the resampler's edges.
    double error = 0;
    double power = 0;
    const std::size_t shared = std::min(converted.size(), reference.size()) - 200;
    for (std::size_t i = 100; i < shared; ++i) {
        error += std::pow(converted[i] - reference[i], 2);
        power += std::pow(reference[i], 2);
    }
    EXPECT_LT(error / power, 1e-3);

    // A buffer of another format makes a new resampler; a buffer without frames gives nothing.
    PCMBuffer other(44100, 1, 441);
    for (float& sample : other.buffer(0)) sample = 0.2f;
    const std::optional<std::span<const float>> changed = converter.convert(CaptureBuffer{other, std::nullopt});
    ASSERT_TRUE(changed);
    EXPECT_FALSE(converter.convert(CaptureBuffer{PCMBuffer(44100, 1, 0), std::nullopt}));
}

}  // namespace
}  // namespace nolt::test
