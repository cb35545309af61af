/*
 * Resamples each buffer through a converter that is made on first use and replaced when it no
 * longer accepts the buffer's format.
 */
#include "app/live/LiveAudioConverter.h"

#include <expected>
#include <string>

#include "segments/SampleRateConverter.h"

namespace nolt {

// Defined here, where SampleRateConverter is complete, as the unique_ptr needs to delete it.
LiveAudioConverter::LiveAudioConverter() = default;
LiveAudioConverter::~LiveAudioConverter() = default;

void LiveAudioConverter::reset() { converter_.reset(); }

std::optional<std::span<const float>> LiveAudioConverter::convert(const CaptureBuffer& buffer) {
    const PCMBuffer& samples = buffer.samples;
    // The negated comparison also rejects a NaN rate.
    if (!buffer.isValid() || samples.frameCount() < 1 || !(samples.sampleRate() > 0)) return std::nullopt;
    if (!converter_ || !converter_->accepts(samples)) {
        std::expected<std::unique_ptr<SampleRateConverter>, std::string> made =
            SampleRateConverter::make(samples, 1, kSampleRate);
        if (!made) return std::nullopt;
        converter_ = std::move(*made);
    }
    const std::expected<std::int64_t, std::string> frames = converter_->convert(samples);
    if (!frames || *frames <= 0) return std::nullopt;
    // Points into the converter's own storage, so nothing is copied.
    return std::span<const float>(converter_->plane(0), static_cast<std::size_t>(*frames));
}

}  // namespace nolt
