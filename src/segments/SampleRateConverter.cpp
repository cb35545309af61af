/*
 * Wraps one libswresample context set up by make() for a fixed input format. convert() feeds it a
 * buffer and returns how many frames came out, which the caller then reads through plane(). The
 * output planes lie one after another in a single vector, `capacity_` floats apart. The next
 * convert() overwrites and may move that vector, so plane pointers last only until then.
 */
#include "segments/SampleRateConverter.h"

#include <cmath>

namespace nolt {

std::expected<std::unique_ptr<SampleRateConverter>, std::string> SampleRateConverter::make(const PCMBuffer& input,
                                                                                           int outputChannels,
                                                                                           int outputRate) {
    // The format is kept as a buffer of zero frames, enough for accepts() to compare against
    // without holding on to audio.
    std::unique_ptr<SampleRateConverter> converter(new SampleRateConverter(
        PCMBuffer(input.sampleRate(), input.channelCount(), 0, input.layout()), outputChannels, outputRate));
    AVChannelLayout inLayout{};
    AVChannelLayout outLayout{};
    av_channel_layout_default(&inLayout, input.channelCount());
    av_channel_layout_default(&outLayout, outputChannels);
    const AVSampleFormat inFormat =
        input.layout() == PCMBuffer::Layout::planar ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_FLT;
    SwrContext* made = nullptr;
    int error = swr_alloc_set_opts2(&made, &outLayout, AV_SAMPLE_FMT_FLTP, outputRate, &inLayout, inFormat,
                                    static_cast<int>(std::lround(input.sampleRate())), 0, nullptr);
    // Ownership is taken before the error check, so a context that fails to initialise is still
    // released.
    converter->resampler_.reset(made);
    if (error >= 0) error = swr_init(made);
    if (error < 0) return std::unexpected(ffmpeg::errorText(error));
    return converter;
}

// 480 frames from 44100 to 48000 Hz need 522.4, rounded up to 523, plus 64: room for 587. The rate
// must be above zero.
std::int64_t SampleRateConverter::capacityFor(std::int64_t frames, double rate, int outputRate) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(outputRate) * static_cast<double>(frames) / rate)) +
           kHeadroomFrames;
}

// The format is not checked here, so callers ask accepts() first.
std::expected<std::int64_t, std::string> SampleRateConverter::convert(const PCMBuffer& buffer) {
    const std::int64_t capacity = capacityFor(buffer.frameCount(), buffer.sampleRate(), rate_);
    capacity_ = static_cast<std::size_t>(capacity);
    output_.resize(capacity_ * static_cast<std::size_t>(channels_));
    std::vector<uint8_t*> out(static_cast<std::size_t>(channels_));
    for (int channel = 0; channel < channels_; ++channel) {
        out[static_cast<std::size_t>(channel)] =
            reinterpret_cast<uint8_t*>(output_.data() + static_cast<std::size_t>(channel) * capacity_);
    }
    // One pointer per channel when planar, a single one when interleaved, as the sample format
    // chosen in make() expects.
    std::vector<const uint8_t*> in(static_cast<std::size_t>(buffer.bufferCount()));
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        in[static_cast<std::size_t>(index)] = reinterpret_cast<const uint8_t*>(buffer.buffer(index).data());
    }
    const int converted = swr_convert(resampler_.get(), out.data(), static_cast<int>(capacity), in.data(),
                                      static_cast<int>(buffer.frameCount()));
    if (converted < 0) return std::unexpected(ffmpeg::errorText(converted));
    return converted;
}

}  // namespace nolt
