/*
 * Walks a recording block by block through one planar buffer: the constructor lays it out, next()
 * refills it, and level() measures what the last next() left there, so take a block's levels
 * before reading the next one.
 */
#include "core/capture/AudioBlockReader.h"

#include <algorithm>
#include <cmath>

namespace nolt {

AudioBlockReader::AudioBlockReader(AudioFileReader& reader)
    : reader_(reader), samples_(static_cast<std::size_t>(std::max(reader.channelCount(), 0)) * kBlockFrames),
      planes_(static_cast<std::size_t>(std::max(reader.channelCount(), 0))) {
    for (std::size_t channel = 0; channel < planes_.size(); ++channel) {
        // samples_ keeps its size from here on, so these pointers stay valid; with two channels
        // they point at samples 0 and 4096.
        planes_[channel] = samples_.data() + channel * kBlockFrames;
    }
}

std::expected<std::int64_t, AudioFileError> AudioBlockReader::next() {
    const std::int64_t remaining = reader_.length() - reader_.framePosition();
    if (remaining <= 0) return 0;
    return reader_.read(planes_, std::min(remaining, kBlockFrames));
}

std::optional<double> AudioBlockReader::level(int channel, std::int64_t frames) const {
    const float* plane = planes_[static_cast<std::size_t>(channel)];
    double sum = 0;
    std::int64_t counted = 0;
    for (std::int64_t index = 0; index < frames; index += kSampleStep) {
        const double sample = plane[index];
        // One NaN or infinity would otherwise spoil the whole block's sum.
        if (!std::isfinite(sample)) continue;
        sum += sample * sample;
        ++counted;
    }
    if (counted == 0) return std::nullopt;
    return std::sqrt(sum / static_cast<double>(counted));
}

}  // namespace nolt
