/*
 * Feeds compressed packets to libavcodec and collects the decoded samples in a FIFO of planar
 * floats. send() passes a packet in and receiveAll() empties the decoder, handing each frame to
 * queue(), which stores it directly or through a resampler. The first frame with samples creates
 * the FIFO and fixes the rate and channel count, so silence, reads and conversions depend on that
 * frame having arrived. take() and discardQueued() then empty the FIFO independently of decoding.
 */
#include "segments/AudioDecoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <vector>

namespace nolt {

std::expected<AudioDecoder, std::string> AudioDecoder::open(const AVCodecParameters& parameters) {
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec) return std::unexpected("No decoder for this audio format");
    AudioDecoder decoder;
    decoder.context_.reset(avcodec_alloc_context3(codec));
    decoder.frame_.reset(av_frame_alloc());
    if (!decoder.context_ || !decoder.frame_) return std::unexpected(ffmpeg::errorText(AVERROR(ENOMEM)));
    if (int error = avcodec_parameters_to_context(decoder.context_.get(), &parameters); error < 0) {
        return std::unexpected(ffmpeg::errorText(error));
    }
    decoder.context_->thread_count = 1;
    if (int error = avcodec_open2(decoder.context_.get(), codec, nullptr); error < 0) {
        return std::unexpected(ffmpeg::errorText(error));
    }
    return decoder;
}

// Every call ends with receiveAll() reading until the decoder wants more input, so the next packet
// is not refused because of unread frames.
std::expected<void, std::string> AudioDecoder::send(const AVPacket* packet) {
    const int sent = avcodec_send_packet(context_.get(), packet);
    // A decoder already drained refuses the end again; nothing more can come out of it.
    if (sent == AVERROR_EOF) return {};
    if (sent < 0) return std::unexpected(ffmpeg::errorText(sent));
    return receiveAll();
}

std::expected<void, std::string> AudioDecoder::receiveAll() {
    while (true) {
        const int received = avcodec_receive_frame(context_.get(), frame_.get());
        // Both codes are normal ends: EAGAIN asks for another packet, EOF means a drain has
        // finished.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
        if (received < 0) return std::unexpected(ffmpeg::errorText(received));
        std::expected<void, std::string> queued = queue(*frame_);
        // Released before the result is checked, so a failed queue() does not leave the frame
        // holding its buffers.
        av_frame_unref(frame_.get());
        if (!queued) return queued;
    }
}

std::expected<void, std::string> AudioDecoder::queue(const AVFrame& frame) {
    // An empty frame must not fix the output format.
    if (frame.nb_samples <= 0) return {};
    // The FIFO's existence is what hasFormat() reports. 4096 is only its starting capacity in
    // frames; writes enlarge it as needed.
    if (!fifo_) {
        sampleRate_ = frame.sample_rate;
        channels_ = frame.ch_layout.nb_channels;
        if (sampleRate_ <= 0 || channels_ <= 0) return std::unexpected("The audio declares no format");
        fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels_, 4096));
        if (!fifo_) return std::unexpected(ffmpeg::errorText(AVERROR(ENOMEM)));
    }
    const bool asQueued = frame.format == AV_SAMPLE_FMT_FLTP && frame.sample_rate == sampleRate_ &&
                          frame.ch_layout.nb_channels == channels_;
    // Frames already in the output format skip the resampler. extended_data is used because it
    // lists every plane, even for layouts with more channels than the data array holds.
    if (asQueued) {
        if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(const_cast<uint8_t**>(frame.extended_data)),
                                frame.nb_samples) < frame.nb_samples) {
            return std::unexpected(ffmpeg::errorText(AVERROR(ENOMEM)));
        }
        return {};
    }
    // The resampler is kept between frames, with the samples it holds back, and rebuilt only when
    // the input format changes.
    if (!resampler_ || resamplerFormat_ != frame.format || resamplerRate_ != frame.sample_rate ||
        resamplerChannels_ != frame.ch_layout.nb_channels) {
        // Conversions go to the standard layout of the first frame's channel count.
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, channels_);
        SwrContext* made = nullptr;
        int error = swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_FLTP, static_cast<int>(sampleRate_),
                                        const_cast<AVChannelLayout*>(&frame.ch_layout),
                                        static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        resampler_.reset(made);
        if (error >= 0) error = swr_init(resampler_.get());
        if (error < 0) return std::unexpected(ffmpeg::errorText(error));
        resamplerFormat_ = frame.format;
        resamplerRate_ = frame.sample_rate;
        resamplerChannels_ = frame.ch_layout.nb_channels;
    }
    // An upper bound that counts samples the resampler still holds: 1024 frames going from 24000
    // to 48000 Hz need room for at least 2048.
    const int room = swr_get_out_samples(resampler_.get(), frame.nb_samples);
    if (room < 0) return std::unexpected(ffmpeg::errorText(room));
    std::vector<float> samples(static_cast<std::size_t>(room) * static_cast<std::size_t>(channels_));
    std::vector<uint8_t*> planes(static_cast<std::size_t>(channels_));
    // All planes share one block, channel c starting at c * room: with room 2100, channel 1 starts
    // at sample 2100.
    for (int channel = 0; channel < channels_; ++channel) {
        planes[static_cast<std::size_t>(channel)] = reinterpret_cast<uint8_t*>(
            samples.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(room));
    }
    // May yield fewer frames than room, so only the converted count is queued.
    const int converted = swr_convert(resampler_.get(), planes.data(), room,
                                      const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    if (converted < 0) return std::unexpected(ffmpeg::errorText(converted));
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes.data()), converted) < converted) {
        return std::unexpected(ffmpeg::errorText(AVERROR(ENOMEM)));
    }
    return {};
}

// Every channel points at the same zeros, which works because the FIFO only reads from them.
void AudioDecoder::addSilence(std::int64_t frames) {
    if (!fifo_ || frames <= 0) return;
    std::vector<float> zeros(static_cast<std::size_t>(frames), 0.0f);
    std::vector<void*> planes(static_cast<std::size_t>(channels_), zeros.data());
    av_audio_fifo_write(fifo_.get(), planes.data(), static_cast<int>(frames));
}

std::int64_t AudioDecoder::queued() const { return fifo_ ? av_audio_fifo_size(fifo_.get()) : 0; }

// Never waits for more data: asked for 4096 frames with 1000 queued, it returns 1000. A failed
// FIFO read counts as 0 frames.
std::int64_t AudioDecoder::take(std::span<float* const> planes, std::int64_t frames) {
    if (!fifo_ || frames <= 0) return 0;
    const int read = av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(const_cast<float**>(planes.data())),
                                        static_cast<int>(std::min<std::int64_t>(frames, queued())));
    return read > 0 ? read : 0;
}

// Empties the FIFO but keeps it, so the format stays known and decoding can continue.
void AudioDecoder::discardQueued() {
    if (fifo_) av_audio_fifo_reset(fifo_.get());
}

}  // namespace nolt
