/*
 * Checks a block, copies its samples into a new PCMBuffer and passes its capture time on
 * unchanged. A block that fails the check gives no buffer at all. monoSample() adds the channels
 * up by weight and leaves a block that is already mono to sample().
 */
#include "app/capture/CaptureSampleBuffers.h"

#include <algorithm>

namespace nolt {

std::vector<float> MicrophoneDownmix::weights(int channels) {
    if (channels <= 0) return {};
    if (channels == 1) return {1};
    if (channels == 2) return {0.5f, 0.5f};
    std::vector<float> weights(static_cast<std::size_t>(channels), 0.0f);
    weights[0] = 1;
    return weights;
}

namespace {

// The size test lets both copies index the samples without further checks: 480 stereo frames need
// at least 960 samples.
bool usable(const AudioBlock& block) {
    return block.frames > 0 && block.channels > 0 && block.sampleRate > 0 &&
           block.samples.size() >= static_cast<std::size_t>(block.frames) * block.channels;
}

}  // namespace

std::optional<CaptureBuffer> CaptureSampleBuffers::sample(const AudioBlock& block) {
    if (!usable(block)) return std::nullopt;
    PCMBuffer buffer(block.sampleRate, block.channels, block.frames, PCMBuffer::Layout::interleaved);
    std::ranges::copy(block.samples.first(buffer.buffer(0).size()), buffer.buffer(0).begin());
    return CaptureBuffer{buffer, block.captureTime};
}

std::optional<CaptureBuffer> CaptureSampleBuffers::monoSample(const AudioBlock& block) {
    if (!usable(block)) return std::nullopt;
    if (block.channels == 1) return sample(block);
    PCMBuffer buffer(block.sampleRate, 1, block.frames);
    const std::span<float> out = buffer.buffer(0);
    const std::vector<float> weights = MicrophoneDownmix::weights(block.channels);
    // Adding up needs a buffer that starts at zero. A stereo frame of 0.4 and 0.2 becomes 0.3; its
    // frame 2, channel 1 is sample 5.
    for (int channel = 0; channel < block.channels; ++channel) {
        const float weight = weights[static_cast<std::size_t>(channel)];
        if (weight == 0) continue;
        for (std::size_t frame = 0; frame < out.size(); ++frame)
            out[frame] += weight * block.samples[frame * block.channels + static_cast<std::size_t>(channel)];
    }
    return CaptureBuffer{buffer, block.captureTime};
}

}  // namespace nolt
