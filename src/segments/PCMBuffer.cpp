/*
 * Keeps all samples in one zero-filled vector cut into equal slices: planar stereo of 480 frames
 * is 960 floats, and buffer(1) starts at float 480.
 */
#include "segments/PCMBuffer.h"

#include <algorithm>

namespace nolt {

// Negative counts become 0 before the casts to size_t, where they would wrap to huge sizes. The
// vector's size reads channels_ and frames_, so both must stay declared before samples_.
PCMBuffer::PCMBuffer(double sampleRate, int channels, std::int64_t frames, Layout layout)
    : sampleRate_(sampleRate), channels_(std::max(channels, 0)), frames_(std::max<std::int64_t>(frames, 0)),
      layout_(layout), samples_(std::make_shared<std::vector<float>>(static_cast<std::size_t>(channels_) *
                                                                     static_cast<std::size_t>(frames_))) {}

// The index is not checked; it must lie below bufferCount().
std::span<float> PCMBuffer::buffer(int index) {
    const std::size_t length = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(samplesPerFrame());
    return std::span(samples_->data() + static_cast<std::size_t>(index) * length, length);
}

std::span<const float> PCMBuffer::buffer(int index) const {
    const std::size_t length = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(samplesPerFrame());
    return std::span<const float>(samples_->data() + static_cast<std::size_t>(index) * length, length);
}

bool PCMBuffer::sameFormat(const PCMBuffer& other) const {
    return sampleRate_ == other.sampleRate_ && channels_ == other.channels_ && layout_ == other.layout_;
}

}  // namespace nolt
