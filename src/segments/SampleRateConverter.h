// Converts PCM buffers of one input format (rate, channel count, layout) to 32-bit float
// planes at an output rate (48 kHz for the segment files, 16 kHz for live recognition) with one
// or two channels, over libswresample. Kept while the input format
// stays the same, so the resampler's state carries over from one buffer to the next; what it
// cannot emit yet it keeps for the next buffer. Three or more channels are mixed down.
// One thread at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "segments/FFmpegHandles.h"
#include "segments/PCMBuffer.h"

namespace nolt {

class SampleRateConverter {
public:
    static constexpr int kOutputRate = 48000;
    // Room for the resampler's own delay beyond the exact resampled length.
    static constexpr std::int64_t kHeadroomFrames = 64;

    // A converter from the format of `input` to `outputChannels` channels at `outputRate`.
    [[nodiscard]] static std::expected<std::unique_ptr<SampleRateConverter>, std::string> make(
        const PCMBuffer& input, int outputChannels, int outputRate = kOutputRate);

    // Whether `buffer` is in the format this converter takes.
    bool accepts(const PCMBuffer& buffer) const { return buffer.sameFormat(format_); }

    // Converts `buffer` (in the accepted format); the output planes hold the frames produced.
    [[nodiscard]] std::expected<std::int64_t, std::string> convert(const PCMBuffer& buffer);
    const float* plane(int channel) const { return output_.data() + static_cast<std::size_t>(channel) * capacity_; }

    // The output capacity for `frames` input frames at `rate`.
    static std::int64_t capacityFor(std::int64_t frames, double rate, int outputRate = kOutputRate);
    int outputRate() const { return rate_; }

private:
    SampleRateConverter(PCMBuffer format, int outputChannels, int outputRate)
        : format_(std::move(format)), channels_(outputChannels), rate_(outputRate) {}

    PCMBuffer format_;
    int channels_;
    int rate_;
    ffmpeg::Resampler resampler_;
    std::vector<float> output_;
    std::size_t capacity_ = 0;
};

}  // namespace nolt
